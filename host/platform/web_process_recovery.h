// When the web view's content process dies (a crash, or the system ending
// it for memory), the window would keep its last frame and ignore every
// click. It loads the page again instead, which shows what is stored, and
// tells the user what happened in a message of its own.
#pragma once

namespace brenvale::platform {

class MainWindow;

// Watches the window's web view for the life of the window.
void recover_when_the_page_dies(MainWindow& window);

}  // namespace brenvale::platform
