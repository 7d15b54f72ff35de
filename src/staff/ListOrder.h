#pragma once
// The order of the settings page's editable lists (staff, kitchen stations): a header click sorts
// by that column's text ignoring case and a second click on the same column reverses, a dragged
// row moves to where it is dropped, and the status line says which row is selected.

#include <QString>
#include <algorithm>
#include <vector>

namespace tavlo {

// The state of the column headers: which column sorted last and in which direction.
class SortToggle {
public:
    // A click on `column`: ascending for a new column, the other direction for the same one.
    // Returns true when the order is now descending.
    bool click(int column)
    {
        descending_ = column == column_ ? !descending_ : false;
        column_ = column;
        return descending_;
    }
    void reset() { column_ = -1, descending_ = false; }
    int column() const { return column_; }
    bool descending() const { return descending_; }

private:
    int column_ = -1;
    bool descending_ = false;
};

// Sorts by the text `key` gives each entry, ignoring case; equal texts keep their order.
template <class T, class Key>
void SortByText(std::vector<T>& list, Key key, bool descending)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        const int c = key(a).compare(key(b), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
}

// Moves the entry at `from` to `to` (-1 or past the end: to the end); a bad `from` changes nothing.
template <class T>
void MoveEntry(std::vector<T>& list, int from, int to)
{
    const int n = static_cast<int>(list.size());
    if (from < 0 || from >= n)
        return;
    T entry = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    if (to < 0 || to > n - 1)
        to = n - 1;
    list.insert(list.begin() + to, std::move(entry));
}

// `word` + " 2 из 5" (position from 1).
QString ListStatusText(const QString& word, int position, int count);

}  // namespace tavlo
