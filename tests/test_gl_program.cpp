// test_gl_program.cpp -- building GLSL programs: a good pair links, a bad stage or link says which and why
#include <gtest/gtest.h>

#include <string>

#include "core/gl.h"
#include "core/gl_program.h"
#include "support/gl_env.h"

namespace {

// Samples picture at uv, which the quad vertex shader must pass on as a varying for the first case
// to link.
const char *const FRAGMENT = "#version 120\n"
                             "uniform sampler2D picture;\n"
                             "varying vec2 uv;\n"
                             "void main() { gl_FragColor = texture2D(picture, uv); }\n";

TEST(GlProgram, AGoodPairLinksAndABadStageOrLinkSaysWhichAndGivesZero)
{
    gl_context_open();
    // said is empty for a pair that must link; otherwise it is the start of the expected
    // standard-error line: the program name, then which stage failed.
    struct { const char *vertex, *fragment, *said; } cases[] = {
        {GL_PROGRAM_QUAD_VERTEX_SHADER, FRAGMENT, ""},
        {"#version 120\nvoid main() { gl_Position = ; }\n", FRAGMENT, "tester: the vertex shader does not compile: "},
        {GL_PROGRAM_QUAD_VERTEX_SHADER, "#version 120\nvoid main() { gl_FragColor = 1; }\n",
         "tester: the fragment shader does not compile: "},
        // The fragment stage reads a varying the vertex stage never declares.
        {GL_PROGRAM_QUAD_VERTEX_SHADER,
         "#version 120\nvarying vec3 missing;\nvoid main() { gl_FragColor = vec4(missing, 1.0); }\n",
         "tester: the program does not link: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        testing::internal::CaptureStderr();
        // On failure gl_program_link writes to standard error and returns 0.
        unsigned program = gl_program_link(c.vertex, c.fragment, "tester");
        std::string said = testing::internal::GetCapturedStderr();
        if (c.said[0] == '\0') {
            EXPECT_NE(program, 0u);
            EXPECT_EQ(said, "");
            // The linked program is made current and read back from GL, then unbound before it is
            // deleted.
            gl_program_use(program);
            GLint current = 0;
            glGetIntegerv(GL_CURRENT_PROGRAM, &current);
            EXPECT_EQ(static_cast<unsigned>(current), program);
            gl_program_use(0);
            gl_program_delete(program);
        } else {
            EXPECT_EQ(program, 0u);
            // Only the prefix is compared; the reason after it is not checked.
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        }
        // Neither a success nor a failure may leave a GL error behind.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
