// plan.cpp -- reads path plans (look, aim and include lines) into camera samples
#include "camera/plan.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// PLAN_NAME_SIZE also bounds the include name read by sscanf (%255s) and sizes the joined path
// buffer.
enum { PLAN_INCLUDE_DEPTH = 8, PLAN_LINE_SIZE = 512, PLAN_NAME_SIZE = 256 };

// Always returns 0, so callers can return plan_fail(...) directly. The message takes the form
// "file:line: what".
static int plan_fail(PathPlan *plan, const char *file, int line, const char *what)
{
    snprintf(plan->error, sizeof plan->error, "%s:%d: %s", file, line, what);
    return 0;
}

static int add_sample(PathPlan *plan, const CameraSample &sample, const char *file, int line)
{
    // The count is checked before anything is stored, so the sample arrays never overflow. Lines
    // after the limit fail instead.
    if (plan->count >= PLAN_MAX_SAMPLES)
        return plan_fail(plan, file, line, "more than 500 samples");
    float *p = plan->campos[plan->count];
    float *a = plan->camang[plan->count];
    p[0] = sample.position.x;
    p[1] = sample.position.y;
    p[2] = sample.position.z;
    a[0] = sample.angles.x;
    a[1] = sample.angles.y;
    a[2] = sample.angles.z;
    plan->cam_fov[plan->count] = sample.fov;
    plan->count++;
    // Each new sample's angles become the reference. The next look then unwraps its ax and az to
    // within pi of this sample, so the path does not spin the long way round.
    plan->reference = sample.angles;
    return 1;
}

// Reads up to count numbers from text; returns how many it found, or -1 when
// words follow them.
static int read_numbers(const char *text, double *values, int count)
{
    // strtod skips leading whitespace on its own. For "1 2 3" with count 10 this returns 3, and
    // for "1 2 x" it returns -1. An eleventh number is left as trailing text, which also gives -1.
    int found = 0;
    char *end = nullptr;
    while (found < count) {
        errno = 0;
        double v = strtod(text, &end);
        // An out-of-range number (errno ERANGE) stops the loop. The text left over then makes the
        // result -1.
        if (end == text || errno != 0)
            break;
        values[found++] = v;
        text = end;
    }
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')
        text++;
    if (*text != '\0')
        return -1;   // trailing words
    return found;
}

static int read_plan_file(const char *file_name, PathPlan *plan, int depth);

// One non-blank line; rest is the text after the first word.
static int read_line(const char *word, const char *rest, const char *name, int line, PathPlan *plan, int depth)
{
    double v[10];
    if (strcmp(word, "look") == 0) {
        int found = read_numbers(rest, v, 10);
        // A 9th number, TURNS, adds whole turns of 2 pi to the heading after unwrapping. For
        // example, 1 adds 6.283 rad, and the next look unwraps near that turned heading.
        if (found != 8 && found != 9)
            return plan_fail(plan, name, line, "look wants EX EY EZ TX TY TZ ROLL FOV [TURNS]");
        Vec3 eye = {float(v[0]), float(v[1]), float(v[2])};
        Vec3 target = {float(v[3]), float(v[4]), float(v[5])};
        CameraSample sample;
        if (!camera_look_at(eye, target, float(v[6]), float(v[7]), plan->reference, sample))
            return plan_fail(plan, name, line, "no view: eye on the target, or the roll too steep for the tilt");
        if (found == 9)
            sample.angles.z = float(sample.angles.z + v[8] * 6.283185307179586);
        return add_sample(plan, sample, name, line);
    }
    if (strcmp(word, "aim") == 0) {
        if (read_numbers(rest, v, 10) != 7)
            return plan_fail(plan, name, line, "aim wants EX EY EZ AX AY AZ FOV");
        CameraSample sample;
        Vec3 eye = {float(v[0]), float(v[1]), float(v[2])};
        // Writing 0 - x avoids a negative zero, the same way camera_look_at stores position.
        sample.position = {0.0f - eye.x, 0.0f - eye.y, 0.0f - eye.z};
        sample.angles = {float(v[3]), float(v[4]), float(v[5])};
        sample.fov = float(v[6]);
        return add_sample(plan, sample, name, line);
    }
    if (strcmp(word, "include") == 0) {
        char other[PLAN_NAME_SIZE];
        // %255s stops at whitespace, so an include name cannot contain spaces.
        if (sscanf(rest, " %255s", other) != 1)
            return plan_fail(plan, name, line, "include wants a file name");
        // The included file is named relative to this plan's folder.
        char path[2 * PLAN_NAME_SIZE + 8];
        const char *slash = strrchr(name, '/');
        // folder is the length of the prefix up to and including the last '/'. For "plans/a.plan"
        // including "b.plan", the path is "plans/b.plan". A name with no slash is used as it
        // stands.
        int folder = slash != nullptr ? static_cast<int>(slash - name) + 1 : 0;
        int length = snprintf(path, sizeof path, "%.*s%s", folder, name, other);
        if (length < 0 || length >= static_cast<int>(sizeof path))
            return plan_fail(plan, name, line, "include: file name too long");
        // The included file appends its samples to the same plan, and the reference carries over
        // in both directions.
        return read_plan_file(path, plan, depth + 1);
    }
    return plan_fail(plan, name, line, "unknown word (look, aim or include)");
}

static int read_plan_file(const char *file_name, PathPlan *plan, int depth)
{
    // The depth is checked before opening, so the top file (depth 0) can nest includes 8 levels
    // deep. A file that includes itself fails here instead of looping.
    if (depth > PLAN_INCLUDE_DEPTH)
        return plan_fail(plan, file_name, 0, "includes nest deeper than 8");
    FILE *file = fopen(file_name, "r");
    if (file == nullptr) {
        // This error has no line number, and it replaces the error text.
        snprintf(plan->error, sizeof plan->error, "cannot open %s: %s", file_name, strerror(errno));
        return 0;
    }
    char text[PLAN_LINE_SIZE];
    int line = 0;
    int ok = 1;
    // ok stops the loop at the first failing line, so plan->error keeps the first failure and not
    // a later one.
    while (ok && fgets(text, sizeof text, file) != nullptr) {
        line++;
        // '#' starts a comment that runs to the end of the line, even in the middle of a line.
        char *hash = strchr(text, '#');
        if (hash != nullptr)
            *hash = '\0';
        char word[16];
        int used = 0;
        // %n records where the first word ends, so rest starts just after it. A line with only
        // whitespace makes sscanf fail, and the line is skipped. A word longer than 15 characters
        // is cut, and the remainder spills into rest.
        if (sscanf(text, " %15s%n", word, &used) != 1)
            continue;   // blank or comment line
        ok = read_line(word, text + used, file_name, line, plan, depth);
    }
    fclose(file);
    return ok;
}

int plan_read(const char *file_name, PathPlan *plan)
{
    // Every read starts from an empty plan whose reference is the level view, so earlier contents
    // of plan never leak in.
    plan->count = 0;
    plan->reference = {4.71238898f, 0.0f, 0.0f};   // level, heading 0
    plan->error[0] = '\0';
    if (!read_plan_file(file_name, plan, 0))
        return 0;
    // A plan whose files hold only blanks and comments still fails, because the keyframes form
    // needs at least one sample.
    if (plan->count == 0) {
        snprintf(plan->error, sizeof plan->error, "%s holds no samples", file_name);
        return 0;
    }
    return 1;
}
