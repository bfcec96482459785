// run.cpp -- the two runs: a range of frames (PNGs, video, figures) and the contact sheet
#include <cmath>
#include <cstdio>

#include "timeline/timeline.h"
#include "tools/capture/capture.h"

// Compression levels handed to png_write: a lighter one for the many frame PNGs, the heaviest for
// the single sheet.
enum { FRAME_PNG_LEVEL = 3, SHEET_PNG_LEVEL = 9 };

bool run_range(const CaptureOptions &o, std::string *error)
{
    int64_t frames = frame_count(o.start, o.end, o.fps);
    // The range start in rounded whole milliseconds, e.g. 12.3456 s gives 12346; every frame tick
    // is counted from it.
    int64_t start_ms = llround(o.start * 1000.0);
    // Pixels are read back only when a frame file, the video or a figure's drawn share uses them.
    bool need_image = !o.frames_dir.empty() || !o.video_path.empty() || !o.figures_path.empty();

    // lead_in runs before the video is opened, so a range past the show's end fails before any
    // video is started.
    if (!lead_in(start_ms, o.fps, o.preroll)) {
        *error = "the show ended before the range began";
        return false;
    }
    if (!o.video_path.empty()) {
        remember_output(o.video_path);
        if (!video_open(o, frames, error))
            return false;
    }

    std::vector<FrameFigure> figures;
    // At most one figure per frame, so reserving frames avoids regrowth.
    figures.reserve(static_cast<size_t>(frames));
    Image image;
    FrameInfo info;
    bool ok = true;
    progress_begin("capture", frames, o.quiet);
    int64_t k = 0, written = 0;
    // The loop stops after the first failed write (ok false) or when the show ends early; k then
    // counts the frames drawn.
    for (; k < frames && ok; k++) {
        if (!draw_frame(frame_tick(start_ms, k, o.fps), &info)) {
            fprintf(stderr, "capture: the show ended at %.3f s; %lld of %lld frames drawn\n",
                    static_cast<double>(info.tick_ms) / 1000.0, static_cast<long long>(k),
                    static_cast<long long>(frames));
            // An early end is reported but is not an error: ok stays true and the frames so far
            // are kept.
            break;
        }
        if (need_image)
            read_frame(&image);
        if (!o.frames_dir.empty()) {
            char name[32];
            // Six-digit zero-padded names, e.g. frame 42 becomes /frame_000042.png, so the files
            // sort in frame order.
            snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(k));
            remember_output(o.frames_dir + name);
            ok = png_write(o.frames_dir + name, image, FRAME_PNG_LEVEL, error);
        }
        if (ok && !o.video_path.empty())
            ok = video_write(image, error);
        // image holds this frame's pixels here, since need_image is set whenever figures are
        // wanted.
        if (!o.figures_path.empty())
            figures.push_back({info.entry, info.render_ms, info.cpu_ms, drawn_share(image, info.clear)});
        // written counts frames every output took, and is the count handed to video_close.
        if (ok)
            written++;
        progress_step(k + 1);
    }

    std::string video_error;
    // video_close runs even after a failure so the video output is shut down; its error replaces
    // *error only when nothing failed earlier.
    bool video_ok = video_close(written, &video_error);
    if (ok && !video_ok)
        *error = video_error;
    ok = ok && video_ok;
    if (ok && !o.figures_path.empty()) {
        remember_output(o.figures_path);
        ok = write_figures_csv(o.figures_path, figures, error);
    }
    // Ending the bar before the summary closes the terminal's bar line first.
    progress_end(ok);
    if (ok && !o.figures_path.empty() && !o.quiet)
        print_scene_summary(figures);
    return ok;
}

bool run_sheet(const CaptureOptions &o, std::string *error)
{
    Image sheet;
    sheet_geometry(SYNC_ENTRY_COUNT, &sheet.width, &sheet.height);
    // Every byte starts at 24, a dark grey that shows between thumbnails and behind the labels.
    sheet.rgb.assign(static_cast<size_t>(sheet.width) * sheet.height * 3, 24);

    Image frame;
    FrameInfo info;
    progress_begin("contact sheet", SYNC_ENTRY_COUNT, o.quiet);
    for (int e = 0; e < SYNC_ENTRY_COUNT; e++) {
        // Entry e spans from the previous entry's end (0 for the first) to its own end; the shot
        // is the midpoint, e.g. 10.0 to 14.5 s gives 12250 ms.
        double begin = e == 0 ? 0.0 : sync_table[e - 1].end_time;
        double end = sync_table[e].end_time;
        int64_t shot_ms = llround((begin + end) * 0.5 * 1000.0);
        if (!lead_in(shot_ms, o.fps, o.preroll) || !draw_frame(shot_ms, &info)) {
            *error = "the show ended before the contact sheet was complete";
            progress_end(false);
            return false;
        }
        // A mismatch is only a warning; the frame still goes into cell e.
        if (info.entry != e)
            fprintf(stderr, "capture: at %.3f s the show is still in entry %d, not %d (the frame driver is behind; raise --fps)\n",
                    static_cast<double>(shot_ms) / 1000.0, info.entry, e);
        read_frame(&frame);
        char line1[64], line2[64];
        snprintf(line1, sizeof line1, "#%d %s", info.entry, scene_name(info.entry));
        snprintf(line2, sizeof line2, "T %.3f S  (%.2f-%.2f)", static_cast<double>(shot_ms) / 1000.0, begin, end);
        sheet_place(&sheet, e, frame, line1, line2);
        progress_step(e + 1);
    }
    remember_output(o.sheet_path);
    bool ok = png_write(o.sheet_path, sheet, SHEET_PNG_LEVEL, error);
    progress_end(ok);
    return ok;
}
