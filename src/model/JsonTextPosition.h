#pragma once

#include <cstddef>
#include <iterator>
#include <string>

// Where the tokens of a JSON text start, as a person finds them in an
// editor: line and column from 1, a column counting characters (not the
// bytes of UTF-8). nlohmann-json keeps no positions, so the text is walked
// for the parser through CJsonTextPosition::Iterator, which tells the
// position each character it passes on; after a token was read, the start
// of the latest string, number or literal and the latest "{" or "[" are at
// hand.
class CJsonTextPosition {
public:
    struct CAt {
        int nLine = 0;
        int nColumn = 0;
        // "line 3, column 14"
        std::string Text() const;
    };

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = const char&;

        Iterator(const char* p, CJsonTextPosition* pPosition) : m_p(p), m_pPosition(pPosition) {}
        reference operator*() const { return *m_p; }
        Iterator& operator++() {
            m_pPosition->Pass(*m_p);
            ++m_p;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_p == other.m_p; }

    private:
        const char* m_p;
        CJsonTextPosition* m_pPosition;
    };

    CAt TokenStart() const { return m_tokenStart; }
    CAt OpenStart() const { return m_openStart; }

private:
    void Pass(char c);

    CAt m_here{1, 0};
    CAt m_tokenStart;
    CAt m_openStart;
    bool m_bInString = false;
    bool m_bEscape = false;
    bool m_bInScalar = false;
};
