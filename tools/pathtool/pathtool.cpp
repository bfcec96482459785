// pathtool.cpp -- the path authoring helper: plans of eye points and targets to keyframes.h form
//
//   pathtool PLAN SUFFIX OUT.h      writes the plan's samples to OUT.h in the
//                                   recorder's keyframes.h form, names ending
//                                   in SUFFIX (the path index, "04")
//   pathtool --sample EX EY EZ TX TY TZ ROLL FOV
//                                   prints one sample in the recorder's form
//
// A plan is a text file, one sample per line; # starts a comment.
//   look EX EY EZ  TX TY TZ  ROLL FOV [TURNS]
//       viewer at eye E looking at target T, rolled by ROLL radians, FOV in
//       degrees. The tilt and heading are taken within half a turn of the
//       previous sample's (of level heading 0 for the first), then TURNS
//       whole turns are added to the heading (a spin the long way round).
//   aim EX EY EZ  AX AY AZ  FOV
//       viewer at eye E with the angles given as they are (tumbling shots,
//       or rows copied from a recording).
//   include FILE
//       the samples of another plan (FILE relative to this plan's folder),
//       for paths that begin with another path's samples.
// The recorder's position is -eye; everything is stored as floats.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "camera/keyframes.h"
#include "camera/look.h"

enum { PLAN_MAX_SAMPLES = 500 };

static float plan_campos[PLAN_MAX_SAMPLES][3];
static float plan_camang[PLAN_MAX_SAMPLES][3];
static float plan_cam_fov[PLAN_MAX_SAMPLES];
static int plan_count = 0;
static Vec3 plan_reference = {4.71238898f, 0.0f, 0.0f};   // level, heading 0

static void fail(const char *file, int line, const char *what)
{
    fprintf(stderr, "pathtool: %s:%d: %s\n", file, line, what);
    exit(1);
}

static void add_sample(const CameraSample &sample, const char *file, int line)
{
    if (plan_count >= PLAN_MAX_SAMPLES)
        fail(file, line, "more than 500 samples");
    float *p = plan_campos[plan_count];
    float *a = plan_camang[plan_count];
    p[0] = sample.position.x;
    p[1] = sample.position.y;
    p[2] = sample.position.z;
    a[0] = sample.angles.x;
    a[1] = sample.angles.y;
    a[2] = sample.angles.z;
    plan_cam_fov[plan_count] = sample.fov;
    plan_count++;
    plan_reference = sample.angles;
}

// Reads count numbers from text; returns how many it found.
static int read_numbers(const char *text, double *values, int count)
{
    int found = 0;
    char *end = nullptr;
    while (found < count) {
        errno = 0;
        double v = strtod(text, &end);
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

static void read_plan(const std::string &file_name, int depth)
{
    if (depth > 8)
        fail(file_name.c_str(), 0, "includes nest deeper than 8");
    FILE *file = fopen(file_name.c_str(), "r");
    if (file == nullptr) {
        fprintf(stderr, "pathtool: cannot open %s: %s\n", file_name.c_str(), strerror(errno));
        exit(1);
    }
    std::string folder = file_name.substr(0, file_name.find_last_of('/') + 1);

    char text[512];
    int line = 0;
    const char *name = file_name.c_str();
    while (fgets(text, sizeof text, file) != nullptr) {
        line++;
        char *hash = strchr(text, '#');
        if (hash != nullptr)
            *hash = '\0';
        char word[16];
        int used = 0;
        if (sscanf(text, " %15s%n", word, &used) != 1)
            continue;   // blank or comment line
        const char *rest = text + used;
        double v[10];
        if (strcmp(word, "look") == 0) {
            int found = read_numbers(rest, v, 10);
            if (found != 8 && found != 9)
                fail(name, line, "look wants EX EY EZ TX TY TZ ROLL FOV [TURNS]");
            Vec3 eye = {float(v[0]), float(v[1]), float(v[2])};
            Vec3 target = {float(v[3]), float(v[4]), float(v[5])};
            CameraSample sample;
            if (!camera_look_at(eye, target, float(v[6]), float(v[7]), plan_reference, sample))
                fail(name, line, "no view: eye on the target, or the roll too steep for the tilt");
            if (found == 9)
                sample.angles.z = float(sample.angles.z + v[8] * 6.283185307179586);
            add_sample(sample, name, line);
        } else if (strcmp(word, "aim") == 0) {
            if (read_numbers(rest, v, 10) != 7)
                fail(name, line, "aim wants EX EY EZ AX AY AZ FOV");
            CameraSample sample;
            Vec3 eye = {float(v[0]), float(v[1]), float(v[2])};
            sample.position = {0.0f - eye.x, 0.0f - eye.y, 0.0f - eye.z};
            sample.angles = {float(v[3]), float(v[4]), float(v[5])};
            sample.fov = float(v[6]);
            add_sample(sample, name, line);
        } else if (strcmp(word, "include") == 0) {
            char other[256];
            if (sscanf(rest, " %255s", other) != 1)
                fail(name, line, "include wants a file name");
            read_plan(folder + other, depth + 1);
        } else {
            fail(name, line, "unknown word (look, aim or include)");
        }
    }
    fclose(file);
}

static int print_sample(char **args)
{
    double v[8];
    for (int k = 0; k < 8; k++) {
        char *end = nullptr;
        v[k] = strtod(args[k], &end);
        if (end == args[k] || *end != '\0') {
            fprintf(stderr, "pathtool: not a number: %s\n", args[k]);
            return 1;
        }
    }
    CameraSample sample;
    Vec3 eye = {float(v[0]), float(v[1]), float(v[2])};
    Vec3 target = {float(v[3]), float(v[4]), float(v[5])};
    if (!camera_look_at(eye, target, float(v[6]), float(v[7]), plan_reference, sample)) {
        fprintf(stderr, "pathtool: no view: eye on the target, or the roll too steep for the tilt\n");
        return 1;
    }
    printf("%f, %f, %f,\n", sample.position.x, sample.position.y, sample.position.z);
    printf("%f, %f, %f,\n", sample.angles.x, sample.angles.y, sample.angles.z);
    printf("%f,\n", sample.fov);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 10 && strcmp(argv[1], "--sample") == 0)
        return print_sample(argv + 2);
    if (argc != 4) {
        fprintf(stderr, "usage: pathtool PLAN SUFFIX OUT.h\n"
                        "       pathtool --sample EX EY EZ TX TY TZ ROLL FOV\n");
        return 2;
    }
    const char *plan = argv[1];
    read_plan(plan, 0);
    if (plan_count == 0) {
        fprintf(stderr, "pathtool: %s holds no samples\n", plan);
        return 1;
    }
    const char *base = strrchr(plan, '/');
    base = base != nullptr ? base + 1 : plan;
    char first_line[512];
    snprintf(first_line, sizeof first_line, "// generated by tools/pathtool from data/paths/%s, do not edit", base);
    if (!keyframes_write_file(argv[3], first_line, argv[2], plan_count - 1, plan_campos, plan_camang,
                              plan_cam_fov)) {
        fprintf(stderr, "pathtool: cannot write %s: %s\n", argv[3], strerror(errno));
        return 1;
    }
    return 0;
}
