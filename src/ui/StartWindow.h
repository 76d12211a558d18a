#pragma once

#include "ui/StartOptions.h"

class TFrmVE3Zezeva;

namespace snipora {

// Carries out what the command line asks of the window: the code page of tag texts for the
// whole run, and the file to open once the window's event loop runs.
void StartWindow(TFrmVE3Zezeva& form, const TStartOptions& options);

} // namespace snipora
