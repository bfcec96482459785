// keyframes.cpp -- writes a recorded path in the keyframes.h text form
#include "camera/keyframes.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/durable.h"

// Writes rows 0 through n, so n + 1 rows in all. Every row but the last ends in a comma. For n =
// 2, rows 0 and 1 get a comma and row 2 does not.
static void write_rows3(FILE *file, int n, const float (*rows)[3])
{
    for (int k = 0; k < n; k++)
        fprintf(file, "%f, %f, %f,\n", rows[k][0], rows[k][1], rows[k][2]);
    // Row n closes the array without a trailing comma. This relies on n >= 0, which
    // keyframes_write_file checks before calling.
    fprintf(file, "%f, %f, %f\n", rows[n][0], rows[n][1], rows[n][2]);
}

// Works like write_rows3 but with one float per row: n + 1 lines, and no comma after row n.
static void write_rows1(FILE *file, int n, const float *rows)
{
    for (int k = 0; k < n; k++)
        fprintf(file, "%f,\n", rows[k]);
    fprintf(file, "%f\n", rows[n]);
}

int keyframes_write_file(const char *file_name, const char *first_line, const char *suffix, int n,
                         const float (*campos)[3], const float (*camang)[3], const float *cam_fov)
{
    // Rejected before durable_begin runs, so an existing file is left alone and no temporary file
    // is made.
    if (n < 0) {
        errno = EINVAL;   // the form needs at least one sample
        return 0;
    }
    // Every write goes to out.file. The result of durable_commit alone decides whether the new
    // file counts as written.
    DurableFile out;
    if (!durable_begin(&out, file_name))
        return 0;
    FILE *file = out.file;
    if (first_line != nullptr)
        fprintf(file, "%s\n", first_line);
    // This prints n, the index of the last sample, not the sample count. Readers of the form loop
    // to n inclusive.
    fprintf(file, "int\tnum_recs_%s = %i;\n", suffix, n);
    // The missing spaces in "[]={" are deliberate. They match the documented form exactly, unlike
    // the two arrays that follow.
    fprintf(file, "\nfloat rec_campos_%s[]={\n", suffix);
    write_rows3(file, n, campos);
    fprintf(file, "};\nfloat rec_camang_%s[] = {\n", suffix);
    write_rows3(file, n, camang);
    fprintf(file, "};\nfloat rec_cam_fov_%s[] = {\n", suffix);
    write_rows1(file, n, cam_fov);
    fprintf(file, "};\n");
    return durable_commit(&out) ? 1 : 0;
}

// True when a file can be made in folder: one is made and removed again.
static bool can_make_file_in(const char *folder)
{
    char probe[PATH_MAX];
    // A return of sizeof probe or more means the name was cut short. The probe would then land
    // somewhere other than folder, so it is refused.
    if (snprintf(probe, sizeof probe, "%s/.keyframes-probe-XXXXXX", folder) >= static_cast<int>(sizeof probe)) {
        errno = ENAMETOOLONG;
        return false;
    }
    // mkstemp fills in the XXXXXX and creates the file exclusively. Success shows that a file can
    // really be made here, whatever the permission bits suggest.
    int fd = mkstemp(probe);
    if (fd < 0)
        return false;
    // The probe is closed and removed at once, so no file is left behind after a successful test.
    close(fd);
    unlink(probe);
    return true;
}

// Makes folder and the folders above it that are missing (mkdir -p).
static bool make_folders(const char *folder)
{
    char path[PATH_MAX];
    snprintf(path, sizeof path, "%s", folder);
    // The search starts after the first character so the leading '/' of an absolute path does not
    // cut the prefix to "". For "/home/u/x", the loop makes "/home", then "/home/u", then
    // "/home/u/x" once slash is null.
    for (char *slash = strchr(path + 1, '/');; slash = strchr(slash + 1, '/')) {
        if (slash != nullptr)
            *slash = '\0';
        // EEXIST counts as success, so parents that already exist, and the folder itself, pass.
        if (mkdir(path, 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == nullptr)
            return true;
        *slash = '/';
    }
}

KeyframesFolder keyframes_folder(const char *started_from, char *out, int size)
{
    // "." goes to out, so the caller builds "./keyframes.h".
    if (can_make_file_in(".")) {
        snprintf(out, static_cast<size_t>(size), ".");
        return KEYFRAMES_WORKING_FOLDER;
    }
    // The length check comes last. If started_from does not fit in out, this step is skipped and
    // the data folder is tried.
    if (started_from != nullptr && started_from[0] != '\0' && can_make_file_in(started_from) &&
        snprintf(out, static_cast<size_t>(size), "%s", started_from) < size)
        return KEYFRAMES_STARTED_FROM;

    const char *data_home = getenv("XDG_DATA_HOME");
    const char *home = getenv("HOME");
    char folder[PATH_MAX] = "";
    // XDG_DATA_HOME is used only when it is absolute. Otherwise HOME is used, and only when it is
    // non-empty.
    if (data_home != nullptr && data_home[0] == '/')
        snprintf(folder, sizeof folder, "%s/demo-dove", data_home);
    else if (home != nullptr && home[0] != '\0')
        snprintf(folder, sizeof folder, "%s/.local/share/demo-dove", home);
    if (folder[0] == '\0') {
        errno = ENOENT;   // no home to write into
        return KEYFRAMES_NO_FOLDER;
    }
    if (!make_folders(folder) || !can_make_file_in(folder))
        return KEYFRAMES_NO_FOLDER;
    // This length check runs after the folders are made, so a folder too long for out may already
    // exist on disk.
    if (snprintf(out, static_cast<size_t>(size), "%s", folder) >= size) {
        errno = ENAMETOOLONG;
        return KEYFRAMES_NO_FOLDER;
    }
    return KEYFRAMES_DATA_HOME;
}
