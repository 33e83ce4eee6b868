#pragma once

// Shows the splash window modally until it is clicked or its timer fires; returns at once when
// the application is already ending.
void ShowSplash();
