// Menus whose entries arrive with their commands. Each menu's owner moves its function
// into a file of its own and deletes it here.
#include "app/menus/menus.h"

namespace bw {

void image_menu(AppState&, FrameContext&) {}

}  // namespace bw
