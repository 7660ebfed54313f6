// The demo's own resources: a menu, placeholder bitmaps for the buttons (the desktop
// theme's icon when it has one, else a small drawing of our own) and the hint strings.
#include <string>
#include <vector>
#include "kit_demo.h"

namespace {

// A 16 x 16 XPM image from a palette ("c #rrggbb" per character) and 16 rows.
std::vector<unsigned char> Xpm(const std::vector<std::string>& palette,
                               const std::vector<std::string>& rows) {
  // The header gives width, height, number of colours and characters per pixel. The extra colour
  // is the blank, which is transparent: the six inks of kInk give "16 16 7 1".
  std::string text = "/* XPM */\nstatic const char* image[] = {\n\"16 16 " +
                     std::to_string(palette.size() + 1) + " 1\",\n\"  c None\",\n";
  for (const std::string& colour : palette) text += "\"" + colour + "\",\n";
  // Every row but the last ends in a comma; the last closes the array instead.
  for (std::size_t i = 0; i < rows.size(); ++i)
    text += "\"" + rows[i] + (i + 1 < rows.size() ? "\",\n" : "\"};\n");
  return {text.begin(), text.end()};
}

// The first character of each entry is the one the rows below draw with. A character used in a row
// but absent here would leave the image without a colour for it.
const std::vector<std::string> kInk = {". c #303030", "w c #ffffff", "y c #e8c040",
                                       "b c #3868b0", "g c #a0a0a0", "r c #906030"};

// The id numbers both the bitmap and the hint string, and is also what the toolbar's button list
// refers to. The rows must be 16 strings of 16 characters, because Xpm writes that size into the
// header without checking.
struct Button {
  ULONG id;
  const char* themeIcon;
  const char* hint;
  std::vector<std::string> rows;
};

const std::vector<Button>& Buttons() {
  // Built on the first call and kept until the program ends, so the reference stays good.
  static const std::vector<Button> buttons = {
      {301,
       "document-new",
       "New document",
       {"   ........     ", "   .wwwwww..    ", "   .wwwwww.w.   ", "   .wwwwww.ww.  ", "   .wwwwww..... ",
        "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   .wwwwwwwwww. ",
        "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   .wwwwwwwwww. ", "   ............ ",
        "                "}},
      {302,
       "document-open",
       "Open a document",
       {"                ", "                ", " .....          ", ".yyyyy.         ", ".yyyyyy.......  ",
        ".yyyyyyyyyyyy.  ", ".yyyyyyyyyyyy.  ", ".yyy..........  ", ".yy.yyyyyyyyyy. ", ".y.yyyyyyyyyy.  ",
        ".y.yyyyyyyyyy.  ", "..yyyyyyyyyy.   ", "..yyyyyyyyyy.   ", ".............   ", "                ",
        "                "}},
      {303,
       "document-save",
       "Save the document",
       {"                ", " .............. ", " .b.wwwwwwww.b. ", " .b.wwwwwwww.b. ", " .b.wwwwwwww.b. ",
        " .b.wwwwwwww.b. ", " .b..........b. ", " .bbbbbbbbbbbb. ", " .bbbbbbbbbbbb. ", " .bb........bb. ",
        " .bb.gg..gg.bb. ", " .bb.gg..gg.bb. ", " .bb.gggggg.bb. ", "  .b........b.  ", "   ..........   ",
        "                "}},
      {304,
       "edit-copy",
       "Copy the selection",
       {"........        ", ".wwwwww.        ", ".wwwwww.        ", ".ww........     ", ".ww.wwwwww.     ",
        ".ww.wwwwww.     ", ".ww.w....w.     ", ".ww.wwwwww.     ", "....w....w.     ", "   .wwwwww.     ",
        "   .w....w.     ", "   .wwwwww.     ", "   ........     ", "                ", "                ",
        "                "}},
      {305,
       "edit-paste",
       "Paste from the clipboard",
       {"     ....       ", "  ...gggg...    ", "  .rr.gg.rr.    ", "  .rrrrrrrr.    ", "  .rr......r.   ",
        "  .rr.wwwww.r.  ", "  .rr.w...w.r.  ", "  .rr.wwwww.r.  ", "  .rr.w...w.r.  ", "  .rr.wwwww.r.  ",
        "  .rr.w...w.r.  ", "  .rr.wwwww.r.  ", "  .rr.......r.  ", "  .rrrrrrrrr.   ", "  ...........   ",
        "                "}},
      {306,
       "help-about",
       "About this demo",
       {"     ......     ", "   ..bbbbbb..   ", "  .bbbwwwwbbb.  ", " .bbbwwbbwwbbb. ", " .bbbbbbbwwbbb. ",
        ".bbbbbbbwwbbbb. ", ".bbbbbbwwbbbbb. ", ".bbbbbwwbbbbbb. ", ".bbbbbwwbbbbbb. ", ".bbbbbbbbbbbbb. ",
        " .bbbbwwbbbbb.  ", " .bbbbwwbbbbb.  ", "  .bbbbbbbbb.   ", "   ..bbbbb..    ", "     .....      ",
        "                "}},
  };
  return buttons;
}

}  // namespace

// Has to run before the frame and toolbar are created, since those look their menu, bitmaps and
// hints up by number.
void AddKitDemoResources() {
  // Filed under the frame's own id, because a cell frame takes its menu from the resource with
  // that number. Choosing the item sends kDemoExit to DemoClientProc.
  PmAddMenuResource(NULLHANDLE, kDemoFrame,
                    {{"~File", 400, 0x0001, 0, {{"E~xit", kDemoExit, 0x0001, 0, {}}}}});
  for (const Button& b : Buttons()) {
    PmImageDef image;
    image.themeIcon = b.themeIcon;
    image.data = Xpm(kInk, b.rows);
    // Must agree with the size in the header that Xpm writes.
    image.cx = image.cy = 16;
    PmAddBitmapResource(NULLHANDLE, b.id, image);
    // Hints are loaded into 32-byte buffers, so a text has room for 31 characters; the longest
    // here has 24.
    PmAddStringResource(NULLHANDLE, b.id, b.hint);
  }
}
