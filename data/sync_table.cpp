// sync_table.cpp -- the show's script: 87 entries, each a camera path, post-layer mask, end time and scene
//
// End times are absolute seconds in the soundtrack and rise strictly. All masks
// are 0; what the frame driver adds for a cross-fade path stays in its own
// record (TimelineState::added_flags).
#include "timeline/timeline.h"

#include "render/fire.h"
#include "render/intro.h"
#include "render/mesh.h"
#include "text/credits.h"

// Pairs each scene function with its name spelt out by the preprocessor, e.g. SCENE(scene_knot)
// becomes {scene_knot, "scene_knot"}, so a name can never differ from the function it labels.
#define SCENE(fn) {fn, #fn}
// Lists each of the ten scene functions that sync_table uses exactly once, in the order intro,
// knot, rings, chevrons, head, figure, lattice, car, fire, credits. A scene added to the script
// gets no name here until it is listed too. The array is sized by SCENE_COUNT, so with fewer
// initialisers the records at the end would be zeroed, holding a null function and a null name.
const SceneName scene_names[SCENE_COUNT] = {
    SCENE(scene_intro),   SCENE(scene_knot),   SCENE(scene_rings), SCENE(scene_chevrons), SCENE(scene_head),
    SCENE(scene_figure),  SCENE(scene_lattice), SCENE(scene_car),  SCENE(scene_fire),     SCENE(scene_credits),
};
#undef SCENE

// The gap between neighbouring end times can be short: entry 12 ends 109.64 - 108.82 = 0.82 s
// after entry 11. Every path index lies in 0..28, within the 29 camera paths; path 0 serves the
// intro, the first knot entry and all credits entries. Several shake windows end exactly at an
// entry's end (window 10 and entry 41 at 170.46 s, windows 8 and 11 and entry 63 at 247.25 s,
// window 15 and entry 78 at 295.26 s), so changing an end time here moves that cut away from its
// shake. The last entry keeps the rise strict only while SHOW_SECONDS exceeds 316.40.
const SyncEntry sync_table[SYNC_ENTRY_COUNT] = {
    // path flags end_time  scene                entry
    {   0,   0,   59.16f, scene_intro      },  //  0
    {   0,   0,   60.85f, scene_knot       },  //  1
    {   4,   0,   68.24f, scene_rings      },  //  2
    {   1,   0,   75.63f, scene_knot       },  //  3
    {   4,   0,   81.11f, scene_rings      },  //  4
    {   2,   0,   83.71f, scene_knot       },  //  5
    {   5,   0,   86.60f, scene_rings      },  //  6
    {   9,   0,   88.46f, scene_chevrons   },  //  7
    {   6,   0,   90.32f, scene_rings      },  //  8
    {  10,   0,   94.27f, scene_chevrons   },  //  9
    {  11,   0,   97.70f, scene_chevrons   },  // 10
    {  10,   0,  108.82f, scene_chevrons   },  // 11
    {  19,   0,  109.64f, scene_head       },  // 12
    {  20,   0,  110.61f, scene_head       },  // 13
    {  21,   0,  111.45f, scene_figure     },  // 14
    {  22,   0,  113.34f, scene_figure     },  // 15
    {  23,   0,  114.33f, scene_figure     },  // 16
    {  28,   0,  115.16f, scene_car        },  // 17
    {  27,   0,  117.16f, scene_car        },  // 18
    {  28,   0,  117.98f, scene_car        },  // 19
    {  24,   0,  118.86f, scene_fire       },  // 20
    {  25,   0,  120.75f, scene_fire       },  // 21
    {  26,   0,  121.62f, scene_fire       },  // 22
    {  25,   0,  122.18f, scene_fire       },  // 23
    {  13,   0,  128.12f, scene_lattice    },  // 24
    {  14,   0,  131.82f, scene_lattice    },  // 25
    {  15,   0,  135.49f, scene_lattice    },  // 26
    {  16,   0,  138.90f, scene_lattice    },  // 27
    {  17,   0,  139.18f, scene_lattice    },  // 28
    {  18,   0,  141.05f, scene_lattice    },  // 29
    {  19,   0,  142.80f, scene_head       },  // 30
    {  26,   0,  144.72f, scene_fire       },  // 31
    {  25,   0,  146.29f, scene_fire       },  // 32
    {  19,   0,  146.55f, scene_head       },  // 33
    {  20,   0,  152.67f, scene_head       },  // 34
    {  27,   0,  155.75f, scene_car        },  // 35
    {  12,   0,  157.34f, scene_chevrons   },  // 36
    {  20,   0,  157.59f, scene_head       },  // 37
    {  19,   0,  159.41f, scene_head       },  // 38
    {  15,   0,  163.11f, scene_lattice    },  // 39
    {  13,   0,  166.80f, scene_lattice    },  // 40
    {  16,   0,  170.46f, scene_lattice    },  // 41
    {  23,   0,  174.16f, scene_figure     },  // 42
    {  22,   0,  177.83f, scene_figure     },  // 43
    {  11,   0,  180.69f, scene_chevrons   },  // 44
    {  10,   0,  181.42f, scene_chevrons   },  // 45
    {  13,   0,  188.88f, scene_lattice    },  // 46
    {  19,   0,  192.30f, scene_head       },  // 47
    {  25,   0,  196.23f, scene_fire       },  // 48
    {  23,   0,  199.89f, scene_figure     },  // 49
    {  27,   0,  203.61f, scene_car        },  // 50
    {  16,   0,  205.42f, scene_lattice    },  // 51
    {  13,   0,  207.25f, scene_lattice    },  // 52
    {  25,   0,  209.11f, scene_fire       },  // 53
    {  11,   0,  210.96f, scene_chevrons   },  // 54
    {   4,   0,  214.62f, scene_rings      },  // 55
    {  19,   0,  217.38f, scene_head       },  // 56
    {  27,   0,  218.28f, scene_car        },  // 57
    {  11,   0,  222.58f, scene_chevrons   },  // 58
    {  20,   0,  225.70f, scene_head       },  // 59
    {  23,   0,  229.92f, scene_figure     },  // 60
    {  15,   0,  233.20f, scene_lattice    },  // 61
    {  17,   0,  240.54f, scene_lattice    },  // 62
    {  25,   0,  247.25f, scene_fire       },  // 63
    {  23,   0,  250.19f, scene_figure     },  // 64
    {  11,   0,  252.87f, scene_chevrons   },  // 65
    {  25,   0,  253.28f, scene_fire       },  // 66
    {  19,   0,  258.86f, scene_head       },  // 67
    {  15,   0,  259.29f, scene_lattice    },  // 68
    {  20,   0,  265.29f, scene_head       },  // 69
    {   4,   0,  270.85f, scene_rings      },  // 70
    {  15,   0,  271.29f, scene_lattice    },  // 71
    {  25,   0,  274.31f, scene_fire       },  // 72
    {  23,   0,  277.32f, scene_figure     },  // 73
    {  25,   0,  280.19f, scene_fire       },  // 74
    {  15,   0,  283.32f, scene_lattice    },  // 75
    {  14,   0,  287.85f, scene_lattice    },  // 76
    {  17,   0,  289.38f, scene_lattice    },  // 77
    {  16,   0,  295.26f, scene_lattice    },  // 78
    {   0,   0,  300.60f, scene_credits    },  // 79
    {   0,   0,  301.38f, scene_credits    },  // 80
    {   0,   0,  304.36f, scene_credits    },  // 81
    {   0,   0,  307.40f, scene_credits    },  // 82
    {   0,   0,  312.64f, scene_credits    },  // 83
    {   0,   0,  313.40f, scene_credits    },  // 84
    {   0,   0,  316.40f, scene_credits    },  // 85
    {   0,   0, float(SHOW_SECONDS), scene_credits },  // 86: its end is the show's length
};
