#pragma once

class WordDocument;

// A small document that touches every element the body writer makes: a formatted title, a table with borders,
// a heading row, column widths, a blank and a tab in cell text, and two cells merged down a column.
void buildSample(WordDocument& doc);
