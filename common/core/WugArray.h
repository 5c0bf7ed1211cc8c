// A fixed-size array of plain values that knows its length, for small fixed sets such as the
// four channel bit widths of a texture conversion.
#pragma once

namespace Wug {

template <typename T, unsigned N>
struct Array {
    static constexpr unsigned kCount = N;

    T& operator[](unsigned const i) { return m_aData[i]; }
    T const& operator[](unsigned const i) const { return m_aData[i]; }
    static constexpr unsigned Count() { return N; }

    T m_aData[N];
};

}  // namespace Wug
