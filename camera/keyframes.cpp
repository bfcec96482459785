// keyframes.cpp -- writes a recorded path in the keyframes.h text form
#include "camera/keyframes.h"

#include <cerrno>
#include <cstdio>

#include "core/durable.h"

static void write_rows3(FILE *file, int n, const float (*rows)[3])
{
    for (int k = 0; k < n; k++)
        fprintf(file, "%f, %f, %f,\n", rows[k][0], rows[k][1], rows[k][2]);
    fprintf(file, "%f, %f, %f\n", rows[n][0], rows[n][1], rows[n][2]);
}

static void write_rows1(FILE *file, int n, const float *rows)
{
    for (int k = 0; k < n; k++)
        fprintf(file, "%f,\n", rows[k]);
    fprintf(file, "%f\n", rows[n]);
}

int keyframes_write_file(const char *file_name, const char *first_line, const char *suffix, int n,
                         const float (*campos)[3], const float (*camang)[3], const float *cam_fov)
{
    if (n < 0) {
        errno = EINVAL;   // the form needs at least one sample
        return 0;
    }
    DurableFile out;
    if (!durable_begin(&out, file_name))
        return 0;
    FILE *file = out.file;
    if (first_line != nullptr)
        fprintf(file, "%s\n", first_line);
    fprintf(file, "int\tnum_recs_%s = %i;\n", suffix, n);
    fprintf(file, "\nfloat rec_campos_%s[]={\n", suffix);
    write_rows3(file, n, campos);
    fprintf(file, "};\nfloat rec_camang_%s[] = {\n", suffix);
    write_rows3(file, n, camang);
    fprintf(file, "};\nfloat rec_cam_fov_%s[] = {\n", suffix);
    write_rows1(file, n, cam_fov);
    fprintf(file, "};\n");
    return durable_commit(&out) ? 1 : 0;
}
