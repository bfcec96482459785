#!/usr/bin/python3
# make_font.py -- turns a free font from a Debian package into one of the show's two faces
#
# usage: make_font.py SOURCE OUTPUT FAMILY
#
# Reads SOURCE (TrueType or CFF-flavoured OpenType), gives it the family name
# FAMILY (names 1, 4 and 6; the typographic family names are dropped), and
# writes OUTPUT as a TrueType file: CFF cubic outlines are converted to
# quadratic glyf outlines. The digital signature is dropped because the file
# is no longer the signed one. Timestamps are kept from the source, so the
# same source always gives the same bytes.
import sys

from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

# Largest distance, in font units, between a cubic curve and its quadratic
# replacement (1 unit of a 1000-unit em).
MAX_CURVE_ERROR = 1.0


def cff_to_glyf(font):
    """Replaces the CFF table by glyf/loca with the same shapes as quadratics."""
    order = font.getGlyphOrder()
    glyphs = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        # TrueType contours run the other way round from PostScript ones.
        glyphs[name].draw(Cu2QuPen(pen, MAX_CURVE_ERROR, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    del font["CFF "]

    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.numGlyphs = len(order)
    for field in ("maxZones",):
        setattr(maxp, field, 1)
    for field in ("maxPoints", "maxContours", "maxCompositePoints", "maxCompositeContours",
                  "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements",
                  "maxComponentDepth"):
        setattr(maxp, field, 0)
    font["maxp"] = maxp

    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order

    font["head"].glyphDataFormat = 0
    font.sfntVersion = "\x00\x01\x00\x00"


def rename(font, family):
    name = font["name"]
    name.names = [r for r in name.names if r.nameID not in (1, 2, 3, 4, 6, 16, 17, 18, 21, 22)]
    version = font["head"].fontRevision
    for name_id, text in ((1, family), (2, "Regular"), (3, "%s %.3f" % (family, version)),
                          (4, family), (6, family)):
        name.setName(text, name_id, 3, 1, 0x409)   # Windows, Unicode BMP, English
        name.setName(text, name_id, 1, 0, 0)       # Macintosh, Roman, English
    # The file is the regular member of its family, whatever weight the source had.
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0x61) | 0x40
    font["head"].macStyle = 0


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: make_font.py SOURCE OUTPUT FAMILY\n")
        return 2
    source, output, family = sys.argv[1:]
    font = TTFont(source)
    if "CFF " in font:
        cff_to_glyf(font)
    if "DSIG" in font:
        del font["DSIG"]
    rename(font, family)
    font.recalcTimestamp = False
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
