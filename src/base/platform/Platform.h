#pragma once

// Process-wide settings that must be in place before the application object exists.
void PreparePlatform();
