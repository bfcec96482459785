// durable.h -- replacing a file whole and durably: a temporary file, flushed to disk, renamed over it
//
// A file written in place is half written when the program or the machine
// stops part way, and a file renamed into place before its text reached the
// disk can come back empty after a power cut. durable_begin / durable_commit
// avoid both: the text goes to file_name + ".tmp" beside it; the commit
// flushes it to the disk (fflush, fsync), flushes the folder so the new entry
// is there too, renames it over file_name and flushes the folder again, so a
// power cut leaves either the old file or the new one, whole.
//
// Call order:
//   DurableFile f;
//   if (!durable_begin(&f, "path/name")) ...   // errno says why; nothing made
//   fprintf(f.file, ...);                       // any stdio writes
//   if (!durable_commit(&f)) ...                // errno says why
// or durable_abandon(&f) instead of the commit to give up. After
// durable_commit or durable_abandon, f holds nothing and may be begun again.
//
// Failures (false, errno set): durable_begin when the name is too long
// (ENAMETOOLONG) or the temporary file cannot be made; durable_commit when a
// write, the flush or the rename failed -- the temporary file is removed and
// file_name is left as it was -- or when the folder could not be flushed after
// the rename: the new file is then in place but not known to be on the disk.
// Nothing is printed. No allocation; stdio's own buffer aside.
#pragma once

#include <cstdio>

enum { DURABLE_NAME_SIZE = 1024 };   // bytes of a file name, its terminating zero included

struct DurableFile {
    FILE *file;                           // the temporary file to write; null when none is open
    char name[DURABLE_NAME_SIZE];         // the file it replaces
    char temp_name[DURABLE_NAME_SIZE];    // name + ".tmp"
};

bool durable_begin(DurableFile *out, const char *file_name);
bool durable_commit(DurableFile *f);
void durable_abandon(DurableFile *f);
