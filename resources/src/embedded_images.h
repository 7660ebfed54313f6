#pragma once
// The images of images/, built in by CMake.
#include <cstddef>

namespace tn {

struct EmbeddedImage {
  const unsigned char* data;
  std::size_t size;
};

namespace embedded {
extern const EmbeddedImage record_key;  // a golden key, 32 x 32, XPM
// The toolbar's buttons, 22 x 22, PNG, drawn by images/draw_icons.sh.
extern const EmbeddedImage tb_open, tb_save, tb_save_as, tb_record, tb_page_setup, tb_filter, tb_execute,
    tb_exit, tb_reveal;
extern const EmbeddedImage tnpad_48;  // the program's icon, 48 x 48, PNG
// The page dialog's column-order buttons and its default program icon, 32 x 32, XPM.
extern const EmbeddedImage column_up, column_display, column_down, program_default;
}  // namespace embedded

}  // namespace tn
