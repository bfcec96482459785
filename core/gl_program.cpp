// gl_program.cpp -- compiling and linking GLSL programs, with the reason when a driver refuses
#include "core/gl_program.h"

#include <cstdio>

#include "core/gl.h"

// Uses the built-in attributes gl_Vertex and gl_MultiTexCoord0, so a caller feeds the quad with
// plain glVertex and glTexCoord calls (texture unit 0), not generic attributes.
const char *const GL_PROGRAM_QUAD_VERTEX_SHADER =
    "#version 120\n"
    "varying vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = gl_Vertex;\n"
    "    uv = gl_MultiTexCoord0.xy;\n"
    "}\n";

// The OpenGL 2.0 entry points the programs need, fetched by gl_program_link.
static struct {
    // use_program doubles as the flag for usable shaders: fetch_entry_points clears it on any
    // failure, and gl_program_use and gl_program_delete test nothing else.
    PFNGLCREATESHADERPROC create_shader;
    PFNGLSHADERSOURCEPROC shader_source;
    PFNGLCOMPILESHADERPROC compile_shader;
    PFNGLGETSHADERIVPROC get_shader;
    PFNGLGETSHADERINFOLOGPROC shader_log;
    PFNGLCREATEPROGRAMPROC create_program;
    PFNGLATTACHSHADERPROC attach_shader;
    PFNGLLINKPROGRAMPROC link_program;
    PFNGLGETPROGRAMIVPROC get_program;
    PFNGLGETPROGRAMINFOLOGPROC program_log;
    PFNGLUSEPROGRAMPROC use_program;
    PFNGLDELETEPROGRAMPROC delete_program;
    PFNGLDELETESHADERPROC delete_shader;
} gl2;

static bool fetch_entry_points()
{
    const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    // Only the leading digit of the version string is read: "2.1 ..." passes, "1.4 ..." is
    // refused.
    bool gl2_or_later = version != nullptr && version[0] >= '2' && version[0] <= '9';
    // Bitwise & rather than && so every fetch runs on every call and each slot is refreshed from
    // the current context, even after an earlier name is missing.
    bool all = gl_fetch(&gl2.create_shader, "glCreateShader") & gl_fetch(&gl2.shader_source, "glShaderSource") &
               gl_fetch(&gl2.compile_shader, "glCompileShader") & gl_fetch(&gl2.get_shader, "glGetShaderiv") &
               gl_fetch(&gl2.shader_log, "glGetShaderInfoLog") & gl_fetch(&gl2.create_program, "glCreateProgram") &
               gl_fetch(&gl2.attach_shader, "glAttachShader") & gl_fetch(&gl2.link_program, "glLinkProgram") &
               gl_fetch(&gl2.get_program, "glGetProgramiv") & gl_fetch(&gl2.program_log, "glGetProgramInfoLog") &
               gl_fetch(&gl2.use_program, "glUseProgram") & gl_fetch(&gl2.delete_program, "glDeleteProgram") &
               gl_fetch(&gl2.delete_shader, "glDeleteShader");
    if (!gl2_or_later || !all)
        gl2.use_program = nullptr;
    return gl2.use_program != nullptr;
}

// Says what failed with the driver's log, and deletes the shader or program.
template <typename GetLog, typename Delete>
static void give_up(unsigned object, GetLog get_log, Delete remove, const char *user, const char *what)
{
    // The log starts empty, so if the driver writes no log the line still ends cleanly after the
    // stage's name.
    char log[512] = "";
    // The length argument is null because only the text is needed; the buffer size caps what the
    // driver writes.
    get_log(object, sizeof log, nullptr, log);
    fprintf(stderr, "%s: %s: %s\n", user, what, log);
    remove(object);
}

static unsigned compile(unsigned kind, const char *source, const char *user)
{
    unsigned shader = gl2.create_shader(kind);
    gl2.shader_source(shader, 1, &source, nullptr);
    gl2.compile_shader(shader);
    // ok starts at 0, so a driver that leaves the status unwritten counts as a failure.
    int ok = 0;
    gl2.get_shader(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const char *what = kind == GL_VERTEX_SHADER ? "the vertex shader does not compile"
                                                    : "the fragment shader does not compile";
        give_up(shader, gl2.shader_log, gl2.delete_shader, user, what);
        return 0;
    }
    return shader;
}

unsigned gl_program_link(const char *vertex_source, const char *fragment_source, const char *user)
{
    if (!fetch_entry_points()) {
        fprintf(stderr, "%s: the OpenGL driver has no GLSL shaders (OpenGL 2.0)\n", user);
        return 0;
    }
    // Both stages are compiled before either result is checked, so one call reports a broken
    // vertex and a broken fragment shader together.
    unsigned vertex = compile(GL_VERTEX_SHADER, vertex_source, user);
    unsigned fragment = compile(GL_FRAGMENT_SHADER, fragment_source, user);
    if (vertex == 0 || fragment == 0) {
        gl2.delete_shader(vertex);   // 0 is ignored
        gl2.delete_shader(fragment);
        return 0;
    }
    unsigned program = gl2.create_program();
    gl2.attach_shader(program, vertex);
    gl2.attach_shader(program, fragment);
    gl2.link_program(program);
    gl2.delete_shader(vertex);   // freed with the program
    gl2.delete_shader(fragment);
    int ok = 0;
    // As in compile, a status the driver leaves unwritten reads as a failed link.
    gl2.get_program(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        give_up(program, gl2.program_log, gl2.delete_program, user, "the program does not link");
        return 0;
    }
    return program;
}

void gl_program_use(unsigned program)
{
    if (gl2.use_program != nullptr)
        gl2.use_program(program);
}

void gl_program_delete(unsigned program)
{
    // Guarded by use_program, not delete_program: after a failed fetch the other slots may still
    // hold pointers, but none of them is trusted.
    if (gl2.use_program != nullptr)
        gl2.delete_program(program);
}
