#pragma once

// Whether the pinyin dictionary reads the character with more than one toned syllable (长: cháng, zhǎng).
// A traditional character counts as its simplified form.
bool IsPolyphonicCharacter(char32_t codePoint);
