// scene_names.cpp -- the names of the scene functions the sync table uses, for tools and the author overlay
#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "text/credits.h"
#include "timeline/timeline.h"

// Each scene function pointer is paired with its name as text. Lookups compare pointers only, so a
// scene left out here reads as "scene_?".
static const struct {
    SceneFn fn;
    const char *name;
} known_scenes[] = {
    {scene_intro, "scene_intro"},       {scene_knot, "scene_knot"},       {scene_rings, "scene_rings"},
    {scene_chevrons, "scene_chevrons"}, {scene_head, "scene_head"},       {scene_figure, "scene_figure"},
    {scene_lattice, "scene_lattice"},   {scene_car, "scene_car"},         {scene_fire, "scene_fire"},
    {scene_credits, "scene_credits"},
};

const char *entry_scene_name(int entry)
{
    // An index outside 0 to SYNC_ENTRY_COUNT - 1, such as -1 or 87, gets "scene_?" instead of
    // reading past sync_table.
    if (entry < 0 || entry >= SYNC_ENTRY_COUNT)
        return "scene_?";
    // This always reads the compiled-in sync_table and ignores any held script.
    SceneFn fn = sync_table[entry].scene;
    for (const auto &known : known_scenes) {
        if (known.fn == fn)
            return known.name;
    }
    return "scene_?";
}
