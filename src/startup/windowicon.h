#pragma once

// The program's icon, given a moment after the window shows.

class TForm1;

// Decoded and converted for the window at every size, the icon costs a noticeable part of the
// start: the application takes it once the window's first picture is shown.
void giveIconOnceShown(TForm1& window);
