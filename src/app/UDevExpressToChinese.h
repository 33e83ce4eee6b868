#pragma once

// Puts Chinese texts into the toolkit's own dialogs, buttons and menus, for the whole run.
void InstallChineseTexts();
