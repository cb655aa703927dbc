// Fuzz target: the text formatter and the invariant number, bool and date readers. The input
// is split at the first NUL: the format (or spec) before it, a value text after it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text/text_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\0');
    const std::string_view format = all.substr(0, cut);
    const std::string_view value = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    namespace text = nf::text;

    const double d = text::ParseDouble(value).value_or(1234.5678);
    const int64_t i = text::ParseInt64(value).value_or(-42);
    (void)text::FormatList(format, {text::FormatArg(d), text::FormatArg(i), text::FormatArg(value), text::FormatArg(true)});
    (void)text::FormatValue(text::FormatArg(d), format);
    (void)text::FormatValue(text::FormatArg(i), format);
    (void)text::GroupThousands(d);
    (void)text::ToAscii(all);
    (void)text::ParseBool(value);
    (void)text::ParseInt(value);
    if (auto f = text::ParseFloat(value); f && std::isfinite(*f)) {
        // The shortest text of a float reads back as the same float.
        if (text::ParseFloat(text::ToText(*f)) != *f) __builtin_trap();
    }
    if (auto date = text::ParseDate(value)) (void)text::FormatDate(*date, format.substr(0, 64));
    return 0;
}
