// gl_feedback.h -- what a piece of drawing would put on screen, through GL feedback mode
//
// capture_feedback(draw) runs draw() with the render mode set to GL_FEEDBACK
// (GL_3D: window x, y, z per vertex) and returns the primitives it produced:
// polygons with their window-space vertices, and bitmaps (one per glBitmap
// drawn at a valid raster position) with the raster position they were drawn
// at. Nothing reaches the framebuffer meanwhile.
#pragma once

#include <vector>

#include "core/gl.h"

struct FeedbackVertex { float x, y, z; };

struct Feedback {
    std::vector<std::vector<FeedbackVertex>> polygons;
    std::vector<FeedbackVertex> bitmaps;
    int points = 0;
    bool overflow = false;
};

template <class Draw>
Feedback capture_feedback(Draw draw)
{
    static GLfloat buffer[1 << 21];
    Feedback out;
    glFeedbackBuffer(static_cast<GLsizei>(sizeof buffer / sizeof buffer[0]), GL_3D, buffer);
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint count = glRenderMode(GL_RENDER);
    if (count < 0) {
        out.overflow = true;
        return out;
    }
    auto vertex = [&](GLint &i) {
        FeedbackVertex v{buffer[i], buffer[i + 1], buffer[i + 2]};
        i += 3;
        return v;
    };
    for (GLint i = 0; i < count;) {
        GLint token = static_cast<GLint>(buffer[i++]);
        switch (token) {
        case GL_POINT_TOKEN:
            vertex(i);
            out.points++;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertex(i);
            vertex(i);
            break;
        case GL_POLYGON_TOKEN: {
            GLint n = static_cast<GLint>(buffer[i++]);
            std::vector<FeedbackVertex> polygon;
            for (GLint k = 0; k < n; k++)
                polygon.push_back(vertex(i));
            out.polygons.push_back(polygon);
            break;
        }
        case GL_BITMAP_TOKEN:
            out.bitmaps.push_back(vertex(i));
            break;
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            vertex(i);
            break;
        case GL_PASS_THROUGH_TOKEN:
            i++;
            break;
        default:
            out.overflow = true;   // unknown token: the buffer cannot be read further
            return out;
        }
    }
    return out;
}
