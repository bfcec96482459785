// capture_main.cpp -- the capture tool's entry: options, the offscreen show, one run, one line on failure
#include <cstdio>

#include "core/heap.h"
#include "tools/capture/capture.h"

int main(int argc, char **argv)
{
    keep_heap();   // as the show does: the driver's per-frame memory is reused, not faulted in anew
    CaptureOptions options;
    std::string error;
    if (!parse_options(argc, argv, &options, &error) || (!options.help && !check_outputs(options, &error))) {
        fprintf(stderr, "capture: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        print_help();
        return 0;
    }
    // Nothing is created before the show has opened; a failure after that
    // takes back what this run created, then says why as the last line.
    if (!capture_open(options, &error)) {
        fprintf(stderr, "capture: %s\n", error.c_str());
        return 1;
    }
    if (!make_frames_folder(options, &error)) {
        capture_close();
        fprintf(stderr, "capture: %s\n", error.c_str());
        return 1;
    }
    bool ok = options.sheet_path.empty() ? run_range(options, &error) : run_sheet(options, &error);
    capture_close();
    if (!ok) {
        remove_created_outputs();
        fprintf(stderr, "capture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
