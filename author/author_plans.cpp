// author_plans.cpp -- author mode's plans on disk: live reload of data/paths/*.txt and the W writer
#include "author/author.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "camera/freefly.h"
#include "camera/path.h"
#include "camera/plan.h"
#include "core/durable.h"
#include "timeline/timeline.h"

#ifndef DOVE_SOURCE_TREE
// Without a compiled-in tree the result is "", which makes polling and W treat the source tree as
// unknown.
#define DOVE_SOURCE_TREE ""
#endif

// Plans read while the show runs, one slot per path; a slot plays once its
// plan has been read since start.
static PathPlan plan_scratch;
// loaded_paths points into loaded_plans and loaded_n, and timeline_hold.paths points at
// loaded_paths. All of them are static so those pointers stay valid for the whole run.
static PathPlan loaded_plans[CAMERA_PATH_COUNT];
static int loaded_n[CAMERA_PATH_COUNT];
static CameraPath loaded_paths[CAMERA_PATH_COUNT];
static bool loaded[CAMERA_PATH_COUNT];

const char *author_default_source_dir() { return DOVE_SOURCE_TREE; }

// For example, slot 7 gives "<source_dir>/data/paths/path_07.txt". Callers' buffers are
// AUTHOR_PATH_SIZE + 40, which leaves room for this suffix.
static void plan_file_name(int slot, char *out, int size)
{
    snprintf(out, static_cast<size_t>(size), "%s/data/paths/path_%02d.txt", author.source_dir, slot);
}

static PlanStamp stamp_of(const char *file_name)
{
    // A file that cannot be stat'ed gives an all-zero stamp with exists false, so a plan appearing
    // or vanishing also counts as a change.
    PlanStamp stamp = {};
    struct stat info;
    if (stat(file_name, &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<int64_t>(info.st_size);
    stamp.changed_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    // changed_ns is the later of the modify and status-change times. For example, mtime 100 s and
    // ctime 105 s give 105e9, so a rename or chmod is also seen.
    if (info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec > stamp.changed_ns)
        stamp.changed_ns = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    return stamp;
}

static bool same_stamp(const PlanStamp &a, const PlanStamp &b)
{
    return a.exists == b.exists && a.size == b.size && a.changed_ns == b.changed_ns && a.inode == b.inode;
}

const CameraPath *author_plan_path(int slot)
{
    if (slot < 0 || slot >= CAMERA_PATH_COUNT || !loaded[slot])
        return nullptr;
    return &loaded_paths[slot];
}

void author_plans_start()
{
    char name[AUTHOR_PATH_SIZE + 40];
    for (int slot = 0; slot < CAMERA_PATH_COUNT; slot++) {
        plan_file_name(slot, name, sizeof name);
        author.stamps[slot] = stamp_of(name);
        // The stamps taken here are the baseline, so files unchanged since start do not cause a
        // reload at the first poll.
        loaded[slot] = false;   // plans read before this start (another source tree) play no more
    }
    // 0 makes the next author_poll_plans call look at the files at once.
    author.next_poll_ms = 0;
}

// Reads every plan again; each one that reads replaces its path.
static void reload_plans()
{
    char name[AUTHOR_PATH_SIZE + 40];
    int errors = 0;
    int taken = 0;
    char first_error[PLAN_ERROR_SIZE] = "";
    // Every slot is read again even when only one file changed.
    for (int slot = 0; slot < CAMERA_PATH_COUNT; slot++) {
        plan_file_name(slot, name, sizeof name);
        // A plan that fails leaves its loaded_plans slot and loaded flag as they were, so the
        // earlier path keeps playing.
        if (!plan_read(name, &plan_scratch)) {
            if (errors == 0)
                snprintf(first_error, sizeof first_error, "%s", plan_scratch.error);
            fprintf(stderr, "demo_dove: %s; path %02d keeps playing as it was\n", plan_scratch.error, slot);
            errors++;
            continue;
        }
        // The plan is copied out of plan_scratch, so a later failing read into plan_scratch never
        // touches a path in play.
        PathPlan &plan = loaded_plans[slot];
        plan.count = plan_scratch.count;
        memcpy(plan.campos, plan_scratch.campos, sizeof plan.campos);
        memcpy(plan.camang, plan_scratch.camang, sizeof plan.camang);
        memcpy(plan.cam_fov, plan_scratch.cam_fov, sizeof plan.cam_fov);
        // loaded_n holds the last sample index. For example, a plan with count 5 gives 4, the same
        // form as the recorder's num_recs.
        loaded_n[slot] = plan.count - 1;
        loaded_paths[slot] = {PATH_SPLINE, &loaded_n[slot], &plan.campos[0][0], &plan.camang[0][0], plan.cam_fov};
        loaded[slot] = true;
        // While previewing, a slot that holds some other path (the preview) keeps it, and only the
        // loaded copy is updated.
        bool preview_here = timeline_hold.paths[slot] != nullptr && timeline_hold.paths[slot] != &loaded_paths[slot];
        if (!(author.previewing && preview_here))
            timeline_hold.paths[slot] = &loaded_paths[slot];
        taken++;
    }
    author.reloads++;
    author.plan_errors = errors;
    if (errors > 0)
        author_notice(NOTICE_ERROR, "%s", first_error);   // each plan said its own line above
    else
        author_notice(0, "plans read again: %d paths", taken);
}

bool author_poll_plans(uint32_t now_ms)
{
    // The wrapped difference handles tick overflow. For example, now 100 and next 350 give -250,
    // so there is no look yet.
    if (author.source_dir[0] == '\0' || static_cast<int32_t>(now_ms - author.next_poll_ms) < 0)
        return false;
    author.next_poll_ms = now_ms + AUTHOR_POLL_MS;
    char name[AUTHOR_PATH_SIZE + 40];
    bool changed = false;
    for (int slot = 0; slot < CAMERA_PATH_COUNT; slot++) {
        plan_file_name(slot, name, sizeof name);
        PlanStamp stamp = stamp_of(name);
        if (!same_stamp(stamp, author.stamps[slot]))
            changed = true;
        // Every stamp is stored, even after a change is found, so the next poll compares against
        // the latest state.
        author.stamps[slot] = stamp;
    }
    if (!changed)
        return false;
    double cpu0 = author_thread_cpu_ms();
    reload_plans();
    author.last_reload_cpu_ms = author_thread_cpu_ms() - cpu0;
    author.last_reload_ms = now_ms;
    return true;
}

// Writes the plan text: a heading, then each row as an aim line (the eye is
// -position), every float with nine significant digits, which reads back as
// the very same float.
static void write_plan(FILE *file, int path_index, const Recorder &r)
{
    fprintf(file, "# path %02d: %d samples recorded in author mode on entry %d; eye, angles (radians), fov (degrees)\n",
            path_index, r.num_recs + 1, timeline.sync_index);
    // k runs from 0 to num_recs inclusive: num_recs 0 means one sample.
    for (int k = 0; k <= r.num_recs; k++) {
        fprintf(file, "aim %.9g %.9g %.9g  %.9g %.9g %.9g  %.9g\n",
                static_cast<double>(0.0f - r.rec_campos[k][0]), static_cast<double>(0.0f - r.rec_campos[k][1]),
                static_cast<double>(0.0f - r.rec_campos[k][2]), static_cast<double>(r.rec_camang[k][0]),
                static_cast<double>(r.rec_camang[k][1]), static_cast<double>(r.rec_camang[k][2]),
                static_cast<double>(r.rec_cam_fov[k]));
    }
}

int author_write_plan(int path_index)
{
    const Recorder &r = recorder;
    const int said = NOTICE_ERROR | NOTICE_ECHO;
    // An empty recording is refused before the disk is touched.
    if (r.num_recs < 0) {
        author_notice(said, "W: nothing recorded yet; no plan written");
        return 0;
    }
    char folder[AUTHOR_PATH_SIZE + 16];
    snprintf(folder, sizeof folder, "%s/data/paths", author.source_dir);
    struct stat info;
    // The data/paths folder must already exist as a directory; it is not created here.
    if (author.source_dir[0] == '\0' || stat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) {
        author_notice(said, "W: no source tree at '%.200s' (no data/paths there); no plan written", author.source_dir);
        return 0;
    }
    char file_name[AUTHOR_PATH_SIZE + 40];
    plan_file_name(path_index, file_name, sizeof file_name);
    DurableFile out;
    // durable_commit runs only if durable_begin succeeded. errno is read just after, so it gives
    // the reason for whichever step failed.
    bool written = durable_begin(&out, file_name);
    if (written) {
        write_plan(out.file, path_index, r);
        written = durable_commit(&out);
    }
    if (!written) {
        // The %.200s cap keeps the line within the 320-character notice.
        author_notice(said, "W: cannot write %.200s (%s); no plan written", file_name, strerror(errno));
        return 0;
    }
    author_notice(NOTICE_ECHO, "W: %d samples written to data/paths/path_%02d.txt", r.num_recs + 1, path_index);
    return 1;
}
