// fire_sprite.cpp -- the fire point's bowl profile, its sprite programs, the reduced-resolution target
#include "render/fire_sprite.h"

#include <cmath>
#include <cstdio>


#include "core/gl.h"
#include "core/gl_program.h"

FireSpriteState fire_sprite;

// Entry points of the sprite programs' uniforms and of framebuffer objects,
// fetched by name in fire_sprite_init; null when the driver lacks them.
static struct {
    PFNGLGETUNIFORMLOCATIONPROC uniform_location;
    PFNGLUNIFORM1IPROC uniform_1i;
    PFNGLUNIFORM1FPROC uniform_1f;
    PFNGLUNIFORM2FPROC uniform_2f;
    PFNGLUNIFORM4FPROC uniform_4f;
    PFNGLGENFRAMEBUFFERSPROC gen_framebuffers;
    PFNGLBINDFRAMEBUFFERPROC bind_framebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebuffer_texture;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer;
} gl2;

static const float POINT_RADIUS = FIRE_POINT_SIZE / 2;   // design units

float fire_point_radius() { return POINT_RADIUS * picture_scale(); }

float fire_profile(float d, float radius_px)
{
    if (d >= 1.0f)
        return 0.0f;
    float k = (1.0f - 1.0f / radius_px) * (1.0f - 1.0f / radius_px);
    float bowl = (1.0f - d) / (1.0f - k);
    return bowl > 1.0f ? bowl : 1.0f;
}

int fire_invisible_byte()
{
    // The brightest alpha a point reaches, as the 8 bits the frame blends with.
    int alpha8 = static_cast<int>(std::lround(FIRE_POINT_ALPHA * fire_profile(0.0f, POINT_RADIUS) * 255.0f));
    // byte * alpha8 / 255 rounds to 0 while it stays below one half.
    int byte = 0;
    while ((byte + 1) * alpha8 * 2 < 255)
        byte++;
    return byte;
}

// The point sprite: the bowl evaluated at the centres of the scale x scale
// frame pixels a target pixel stands for, averaged. centre is the point's
// centre in frame pixels, worked out as the rasteriser does from the clip
// position and the frame's viewport.
static const char *POINT_VERTEX_SHADER =
    "#version 120\n"
    "uniform vec4 frame_viewport;\n"
    "varying vec2 centre;\n"
    "varying vec4 colour;\n"
    "void main()\n"
    "{\n"
    "    gl_Position = ftransform();\n"
    "    vec2 ndc = gl_Position.xy / gl_Position.w;\n"
    "    centre = frame_viewport.xy + (ndc * 0.5 + 0.5) * frame_viewport.zw;\n"
    "    colour = gl_Color;\n"
    "}\n";

// Each target pixel stands for a scale x scale block of frame pixels and
// carries the mean of the profile over the block's pixel centres. Inside the
// bowl the profile is quadratic, so that mean is exact in closed form: the
// bowl at the mean squared distance, |c|^2 + 2 * (scale^2 - 1) / 12 for the
// block centre c. At the disc's rim the block's covered share is ramped over
// one block; at scale 1 the rim is the plain test d < 1, pixel for pixel.
static const char *POINT_FRAGMENT_SHADER =
    "#version 120\n"
    "uniform vec2 target_origin;\n"   // frame pixel at the target's lower-left corner
    "uniform float scale;\n"          // frame pixels per target pixel
    "uniform float spread;\n"         // 2 * (scale^2 - 1) / 12, px^2
    "uniform float radius;\n"         // px, frame pixels
    "uniform float bowl;\n"           // 1 / (1 - k)
    "varying vec2 centre;\n"
    "varying vec4 colour;\n"
    "void main()\n"
    "{\n"
    "    vec2 c = target_origin + gl_FragCoord.xy * scale - centre;\n"
    "    float c2 = dot(c, c);\n"
    "    float inside = (1.0 - (c2 + spread) / (radius * radius)) * bowl;\n"
    "    float rim = scale > 1.0 ? clamp((radius - sqrt(c2)) / scale + 0.5, 0.0, 1.0)\n"
    "                            : (c2 < radius * radius ? 1.0 : 0.0);\n"
    "    gl_FragColor = vec4(colour.rgb, colour.a * max(inside, rim));\n"
    "}\n";

// Adding the target back: a quad given in the frame's normalised coordinates
// (GL_PROGRAM_QUAD_VERTEX_SHADER), the target's texels as they are.
static const char *COMPOSITE_FRAGMENT_SHADER =
    "#version 120\n"
    "uniform sampler2D target;\n"
    "varying vec2 uv;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(target, uv);\n"
    "}\n";

static bool init_programs()
{
    gl_fetch(&gl2.uniform_location, "glGetUniformLocation");
    gl_fetch(&gl2.uniform_1i, "glUniform1i");
    gl_fetch(&gl2.uniform_1f, "glUniform1f");
    gl_fetch(&gl2.uniform_2f, "glUniform2f");
    gl_fetch(&gl2.uniform_4f, "glUniform4f");
    if (!gl2.uniform_location || !gl2.uniform_1i || !gl2.uniform_1f || !gl2.uniform_2f || !gl2.uniform_4f)
        return false;

    FireSpriteState &s = fire_sprite;
    const char *user = "fire (drawn with the profile texture instead)";
    s.point_program = gl_program_link(POINT_VERTEX_SHADER, POINT_FRAGMENT_SHADER, user);
    if (s.point_program != 0)
        s.composite_program = gl_program_link(GL_PROGRAM_QUAD_VERTEX_SHADER, COMPOSITE_FRAGMENT_SHADER, user);
    if (s.point_program == 0 || s.composite_program == 0)
        return false;
    s.u_centre_scale = gl2.uniform_location(s.point_program, "frame_viewport");
    s.u_target_origin = gl2.uniform_location(s.point_program, "target_origin");
    s.u_radius = gl2.uniform_location(s.point_program, "radius");
    s.u_bowl = gl2.uniform_location(s.point_program, "bowl");
    s.u_scale = gl2.uniform_location(s.point_program, "scale");
    s.u_spread = gl2.uniform_location(s.point_program, "spread");
    s.u_sampler = gl2.uniform_location(s.composite_program, "target");
    gl_program_use(s.point_program);
    gl2.uniform_1f(s.u_radius, fire_point_radius());
    gl2.uniform_1f(s.u_bowl, fire_profile(0.0f, POINT_RADIUS));
    gl_program_use(s.composite_program);
    gl2.uniform_1i(s.u_sampler, 0);
    gl_program_use(0);
    return true;
}

// The target's storage for the picture's size: the largest rectangle at
// scale 2 plus a one-texel margin all round, so that bilinear filtering at
// the rectangle's edge reads zeros. Leaves the target texture bound.
static void make_target_storage()
{
    FireSpriteState &s = fire_sprite;
    s.target_width = picture_size.width / 2 + 4;
    s.target_height = picture_size.height / 2 + 4;
    glBindTexture(GL_TEXTURE_2D, FIRE_TARGET_TEXTURE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.target_width, s.target_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

static bool init_target()
{
    gl_fetch(&gl2.gen_framebuffers, "glGenFramebuffers");
    gl_fetch(&gl2.bind_framebuffer, "glBindFramebuffer");
    gl_fetch(&gl2.framebuffer_texture, "glFramebufferTexture2D");
    gl_fetch(&gl2.check_framebuffer, "glCheckFramebufferStatus");
    if (!gl2.gen_framebuffers || !gl2.bind_framebuffer || !gl2.framebuffer_texture || !gl2.check_framebuffer)
        return false;
    make_target_storage();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    gl2.gen_framebuffers(1, &fire_sprite.framebuffer);
    gl2.bind_framebuffer(GL_FRAMEBUFFER, fire_sprite.framebuffer);
    gl2.framebuffer_texture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, FIRE_TARGET_TEXTURE, 0);
    bool complete = gl2.check_framebuffer(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl2.bind_framebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(bound));
    return complete;
}

// The fallback's sprite: alpha = f / f(0) across the point's square, sampled
// at texel centres (the square spans FIRE_POINT_SIZE frame pixels).
static void init_profile_texture()
{
    static uint8_t alpha[FIRE_PROFILE_SIZE * FIRE_PROFILE_SIZE];
    float top = fire_profile(0.0f, POINT_RADIUS);
    for (int j = 0; j < FIRE_PROFILE_SIZE; j++)
        for (int i = 0; i < FIRE_PROFILE_SIZE; i++) {
            float x = ((i + 0.5f) / static_cast<float>(FIRE_PROFILE_SIZE) - 0.5f) * FIRE_POINT_SIZE;
            float y = ((j + 0.5f) / static_cast<float>(FIRE_PROFILE_SIZE) - 0.5f) * FIRE_POINT_SIZE;
            float d = (x * x + y * y) / (POINT_RADIUS * POINT_RADIUS);
            alpha[j * FIRE_PROFILE_SIZE + i] = static_cast<uint8_t>(std::lround(fire_profile(d, POINT_RADIUS) / top * 255.0f));
        }
    glBindTexture(GL_TEXTURE_2D, FIRE_PROFILE_TEXTURE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, FIRE_PROFILE_SIZE, FIRE_PROFILE_SIZE, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void fire_sprite_resize()
{
    FireSpriteState &s = fire_sprite;
    if (s.path != FIRE_SPRITE_SHADER)
        return;   // before fire_sprite_init, or the fallback: nothing sized to the picture
    glPushAttrib(GL_TEXTURE_BIT);
    int program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    gl_program_use(s.point_program);
    gl2.uniform_1f(s.u_radius, fire_point_radius());
    gl_program_use(static_cast<unsigned>(program));
    if (s.has_target)
        make_target_storage();
    glPopAttrib();
}

void fire_sprite_init()
{
    fire_sprite = FireSpriteState{};
    glActiveTextureARB(GL_TEXTURE0_ARB);
    init_profile_texture();
    if (init_programs()) {
        fire_sprite.path = FIRE_SPRITE_SHADER;
        fire_sprite.has_target = init_target();
    } else {
        fire_sprite.path = FIRE_SPRITE_TEXTURE;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool fire_screen_rect(const int viewport[4], int rect[4])
{
    float mv[16], pr[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glGetFloatv(GL_PROJECTION_MATRIX, pr);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    bool behind = false;
    for (int corner = 0; corner < 8; corner++) {
        // The box through the cells' centres: x, y -10..9, z -25..24.
        float p[4] = {corner & 1 ? 9.0f : -10.0f, corner & 2 ? 9.0f : -10.0f, corner & 4 ? 24.0f : -25.0f, 1.0f};
        float eye[4], clip[4];
        for (int r = 0; r < 4; r++)
            eye[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r] * p[3];
        for (int r = 0; r < 4; r++)
            clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
        if (clip[3] <= 1e-4f) {
            behind = true;
            break;
        }
        for (int a = 0; a < 2; a++) {
            float window = viewport[a] + (clip[a] / clip[3] * 0.5f + 0.5f) * viewport[2 + a];
            lo[a] = std::fmin(lo[a], window);
            hi[a] = std::fmax(hi[a], window);
        }
    }
    if (behind) {
        for (int i = 0; i < 4; i++)
            rect[i] = viewport[i];
        return true;
    }
    // Points reach their radius beyond their centres; one pixel more for rounding.
    float radius = fire_point_radius();
    for (int a = 0; a < 2; a++) {
        float from = std::fmax(lo[a] - radius - 1.0f, static_cast<float>(viewport[a]));
        float to = std::fmin(hi[a] + radius + 1.0f, static_cast<float>(viewport[a] + viewport[2 + a]));
        rect[a] = static_cast<int>(std::floor(from));
        rect[2 + a] = to > from ? static_cast<int>(std::ceil(to)) - rect[a] : 0;
    }
    return rect[2] > 0 && rect[3] > 0;
}

int fire_choose_scale(const int rect[4])
{
    // A quarter keeps the frame near budget; below this area the fire is a
    // far view, its 25-pixel points overlap into a small shape and a quarter
    // would blur its outline, so it is drawn at half (about twice the cost:
    // the points' count, not the fire's size, sets the work). The area is
    // 200 x 200 design units, in the picture's pixels.
    const float side = 200.0f * picture_scale();
    return static_cast<float>(rect[2]) * static_cast<float>(rect[3]) < side * side ? 2 : 4;
}

static void begin_target(int scale)
{
    FireSpriteState &s = fire_sprite;
    const int *vp = s.viewport;
    // The target's pixel (0, 0) is the scale x scale block one block left of
    // and below the rectangle, on the viewport's grid of blocks.
    int ox = vp[0] + (s.rect[0] - vp[0]) / scale * scale - scale;
    int oy = vp[1] + (s.rect[1] - vp[1]) / scale * scale - scale;
    int blocks_x = (s.rect[0] + s.rect[2] - ox + scale - 1) / scale + 1;
    int blocks_y = (s.rect[1] + s.rect[3] - oy + scale - 1) / scale + 1;
    s.rect[0] = ox;
    s.rect[1] = oy;
    s.rect[2] = blocks_x * scale;
    s.rect[3] = blocks_y * scale;

    gl2.bind_framebuffer(GL_FRAMEBUFFER, s.framebuffer);
    // Cleared one texel past the quad's far edges too: bilinear filtering of
    // the quad's last half texel reads it, and it may hold an earlier frame.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, blocks_x + 1, blocks_y + 1);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport((vp[0] - ox) / scale, (vp[1] - oy) / scale, vp[2] / scale, vp[3] / scale);
    gl2.uniform_2f(s.u_target_origin, static_cast<float>(ox), static_cast<float>(oy));
}

void fire_sprite_begin(int scale)
{
    FireSpriteState &s = fire_sprite;
    if (s.path == 0)
        fire_sprite_init();   // a caller that skipped fire_init (tests)
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.frame_framebuffer);
    s.scissor_was_on = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s.scissor_box);
    glDisable(GL_POINT_SMOOTH);

    if (s.path == FIRE_SPRITE_TEXTURE) {
        // Full resolution, the profile as a point-sprite texture on unit 0.
        s.scale = 1;
        s.vertex_alpha = FIRE_POINT_ALPHA * fire_profile(0.0f, POINT_RADIUS);
        glPointSize(FIRE_POINT_SIZE * picture_scale());
        glEnable(GL_POINT_SPRITE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBindTexture(GL_TEXTURE_2D, FIRE_PROFILE_TEXTURE);
        glEnable(GL_TEXTURE_2D);
        return;
    }

    s.vertex_alpha = FIRE_POINT_ALPHA;
    bool visible = fire_screen_rect(s.viewport, s.rect);
    if (scale == 0)
        scale = visible ? fire_choose_scale(s.rect) : 1;
    // The viewport must divide into whole blocks that the target holds: else
    // the next finer scale that does (a picture whose height is not a
    // multiple of 4), down to full resolution.
    while (scale > 1 && (!s.has_target || s.viewport[2] % scale != 0 || s.viewport[3] % scale != 0 ||
                         s.viewport[2] / scale + 4 > s.target_width || s.viewport[3] / scale + 4 > s.target_height))
        scale /= 2;
    s.scale = scale;
    if (!visible)
        s.rect[2] = s.rect[3] = 0;

    gl_program_use(s.point_program);
    gl2.uniform_4f(s.u_centre_scale, static_cast<float>(s.viewport[0]), static_cast<float>(s.viewport[1]),
                   static_cast<float>(s.viewport[2]), static_cast<float>(s.viewport[3]));
    gl2.uniform_1f(s.u_scale, static_cast<float>(scale));
    gl2.uniform_1f(s.u_spread, (scale * scale - 1) / 6.0f);
    if (scale == 1)
        gl2.uniform_2f(s.u_target_origin, 0.0f, 0.0f);
    else
        begin_target(scale);
    // The sprite square must reach every pixel (or block) with a sample
    // inside the disc: half a side of (radius + (scale - 1) / 2) / scale; at
    // full resolution one more pixel, so that no rounding loses an edge.
    glEnable(GL_POINT_SPRITE);
    glPointSize(2.0f * (fire_point_radius() + (scale - 1) * 0.5f) / scale + (scale == 1 ? 1.0f : 0.0f));
}

static void composite()
{
    FireSpriteState &s = fire_sprite;
    const int *vp = s.viewport;
    gl2.bind_framebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(s.frame_framebuffer));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
    glScissor(s.scissor_box[0], s.scissor_box[1], s.scissor_box[2], s.scissor_box[3]);
    if (s.scissor_was_on)
        glEnable(GL_SCISSOR_TEST);
    if (s.rect[2] == 0)
        return;
    gl_program_use(s.composite_program);
    glBindTexture(GL_TEXTURE_2D, FIRE_TARGET_TEXTURE);
    glBlendFunc(GL_ONE, GL_ONE);
    float x0 = (s.rect[0] - vp[0]) * 2.0f / vp[2] - 1.0f, x1 = (s.rect[0] + s.rect[2] - vp[0]) * 2.0f / vp[2] - 1.0f;
    float y0 = (s.rect[1] - vp[1]) * 2.0f / vp[3] - 1.0f, y1 = (s.rect[1] + s.rect[3] - vp[1]) * 2.0f / vp[3] - 1.0f;
    float u1 = static_cast<float>(s.rect[2] / s.scale) / static_cast<float>(s.target_width);
    float v1 = static_cast<float>(s.rect[3] / s.scale) / static_cast<float>(s.target_height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f); glVertex2f(x0, y0);
    glTexCoord2f(u1, 0.0f);   glVertex2f(x1, y0);
    glTexCoord2f(u1, v1);     glVertex2f(x1, y1);
    glTexCoord2f(0.0f, v1);   glVertex2f(x0, y1);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void fire_sprite_end()
{
    FireSpriteState &s = fire_sprite;
    glDisable(GL_POINT_SPRITE);
    if (s.path == FIRE_SPRITE_TEXTURE) {
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    if (s.scale > 1)
        composite();
    gl_program_use(0);
}
