#!/usr/bin/env bash
# capture-contact-sheet.sh -- builds the show and the capture tool and regenerates
# docs/contact_sheet.png: one labelled thumbnail from the middle of each of the 87 entries.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j2 --target capture content
build/tools/capture/capture --run-dir build/run --sheet docs/contact_sheet.png "$@"
echo "capture-contact-sheet: docs/contact_sheet.png written"
