#pragma once

#include <QtGlobal>

// The input model of a worksheet: how the entry text is read.
enum TExportType : quint8
{
    etCiYu = 0,   // a flat list of words
    etDuoYinZ = 1 // rows of example words of polyphonic characters
};
