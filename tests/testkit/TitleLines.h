#pragma once
// How many lines of text a grid's column title shows, counted on the painted title row:
// one per separate band of dark pixels, the section's borders left out.
class QHeaderView;

int TitleLines(QHeaderView& titles, int section);
