// durable.cpp -- a file replaced whole through a temporary file, with the disk flushes around the rename
#include "core/durable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Removes the unfinished temporary file, keeping the errno of the failure.
static bool give_up(const char *temp_name)
{
    int reason = errno;
    remove(temp_name);
    errno = reason;
    return false;
}

// Flushes the folder that holds path to disk, so a new or renamed entry in it
// survives a power cut. False with errno set when it cannot.
static bool sync_folder_of(const char *path)
{
    char folder[DURABLE_NAME_SIZE];
    const char *slash = strrchr(path, '/');
    if (slash == nullptr)
        snprintf(folder, sizeof folder, ".");
    else if (slash == path)
        snprintf(folder, sizeof folder, "/");
    else
        snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - path), path);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    int reason = errno;
    close(fd);
    errno = reason;
    return synced;
}

bool durable_begin(DurableFile *out, const char *file_name)
{
    out->file = nullptr;
    int length = snprintf(out->temp_name, sizeof out->temp_name, "%s.tmp", file_name);
    if (length < 0 || length >= static_cast<int>(sizeof out->temp_name)) {
        errno = ENAMETOOLONG;
        return false;
    }
    snprintf(out->name, sizeof out->name, "%s", file_name);
    out->file = fopen(out->temp_name, "we");
    return out->file != nullptr;
}

bool durable_commit(DurableFile *f)
{
    FILE *file = f->file;
    f->file = nullptr;
    if (file == nullptr) {
        errno = EBADF;   // nothing was begun
        return false;
    }
    // Durable, not only atomic: the text is on disk before the rename makes
    // it the file, and the rename itself is on disk before success is
    // reported.
    bool failed = fflush(file) != 0 || ferror(file) != 0 || fsync(fileno(file)) != 0;
    int reason = errno;
    if (fclose(file) != 0 && !failed) {
        failed = true;
        reason = errno;
    }
    errno = reason;
    if (failed || !sync_folder_of(f->temp_name))
        return give_up(f->temp_name);
    if (rename(f->temp_name, f->name) != 0)
        return give_up(f->temp_name);
    return sync_folder_of(f->name);
}

void durable_abandon(DurableFile *f)
{
    if (f->file != nullptr) {
        fclose(f->file);
        f->file = nullptr;
        give_up(f->temp_name);
    }
}
