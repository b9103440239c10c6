#pragma once

// Ends a simulator session from outside the plug-in: the window closed,
// the terminal gone, a signal.

// Closes the plug-in's windows one step a round, as with Exit, until none
// is left. A second call while it runs changes nothing.
void closeEveryWindow();
