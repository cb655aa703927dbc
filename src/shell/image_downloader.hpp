#pragma once
// Image download cache: only the file checks other stores use of it so far.
#include <string>
#include <string_view>

namespace nf {

class ImageDownloader {
public:
    // True when persistent data folder + "/" + name exists. A name that would leave the
    // data folder is never looked up.
    static bool isFileExist(std::string_view name);
};

}  // namespace nf
