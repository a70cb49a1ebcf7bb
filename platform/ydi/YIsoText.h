#pragma once
// Dates and timestamps as both engines store them in text columns.
#include <string>

#include "yrl/YDate.h"

namespace ydi {

inline bool Digits(const char* p, int count, int& v)
{
    v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

// Dates are stored as YYYY-MM-DD, timestamps as YYYY-MM-DDTHH:MM:SS; the fast paths read and write
// exactly these forms (rows are read and written by the hundred thousand), anything else goes through
// the runtime's parser.
inline bool ParseIsoDate(const char* p, int n, Y_Date& out)
{
    int y = 0, m = 0, d = 0;
    if (n == 10 && p[4] == '-' && p[7] == '-' && Digits(p, 4, y) && Digits(p + 5, 2, m) && Digits(p + 8, 2, d)) {
        out = Y_Date(y, m, d);
        return out.IsValid();
    }
    return Y_Date::Parse(Y_LStringW(std::string(p, static_cast<std::size_t>(n))), out);
}

inline bool ParseIsoDateTime(const char* p, int n, Y_DateTime& out)
{
    int h = 0, mi = 0, se = 0;
    Y_Date d;
    if (n == 19 && p[10] == 'T' && p[13] == ':' && p[16] == ':' && ParseIsoDate(p, 10, d) && Digits(p + 11, 2, h) &&
        Digits(p + 14, 2, mi) && Digits(p + 17, 2, se) && h < 24 && mi < 60 && se < 60) {
        out = Y_DateTime(d, h, mi, se);
        return out.IsValid();
    }
    return Y_DateTime::Parse(Y_LStringW(std::string(p, static_cast<std::size_t>(n))), out);
}

inline void Put(char* at, int v, int width)
{
    for (int i = width - 1; i >= 0; --i, v /= 10) at[i] = static_cast<char>('0' + v % 10);
}

// Writes YYYY-MM-DD (10 characters) for a valid date of the years 0..9999, else falls back; with
// the time: YYYY-MM-DDTHH:MM:SS.
inline void IsoInto(const Y_Date& d, const Y_DateTime* t, std::string& out)
{
    if (d.GetYear() < 0 || d.GetYear() > 9999) {
        out = t ? t->ToISO().str() : d.ToISO().str();
        return;
    }
    char buf[19];
    Put(buf, d.GetYear(), 4);
    buf[4] = '-';
    Put(buf + 5, d.GetMonth(), 2);
    buf[7] = '-';
    Put(buf + 8, d.GetDay(), 2);
    if (!t) {
        out.assign(buf, 10);
        return;
    }
    buf[10] = 'T';
    Put(buf + 11, t->GetHour(), 2);
    buf[13] = ':';
    Put(buf + 14, t->GetMinute(), 2);
    buf[16] = ':';
    Put(buf + 17, t->GetSecond(), 2);
    out.assign(buf, 19);
}

}  // namespace ydi
