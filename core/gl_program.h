// gl_program.h -- building the engine's small GLSL 1.20 programs
//
// gl_program_link(vertex, fragment, user) compiles both stages and links
// them. It returns the program's name, or 0 when the driver has no OpenGL 2.0
// shaders or a stage does not compile or link; then one line on standard
// error names the user, the stage and the driver's log, and the caller draws
// its fixed-function way instead. Needs a current context; the entry points
// are fetched again on every call, so a new context is never handed the last
// one's. gl_program_use(program) makes it current (0: fixed function) and
// gl_program_delete(program) deletes it; both do nothing where
// gl_program_link found no shaders.
#pragma once

// The vertex stage of a screen quad: the corners given as vertices in
// normalised device coordinates (no matrix applies), texture coordinate set 0
// passed on as `varying vec2 uv`.
extern const char *const GL_PROGRAM_QUAD_VERTEX_SHADER;

unsigned gl_program_link(const char *vertex_source, const char *fragment_source, const char *user);
void gl_program_use(unsigned program);
void gl_program_delete(unsigned program);
