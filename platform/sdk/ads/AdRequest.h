// AdRequest: what the game sends with every load, a set of keywords and text extras.
#pragma once

#include <map>
#include <set>
#include <string>

namespace gw::ads {

class AdRequest {
  public:
    std::set<std::string> keywords;             // targeting words; none by default
    std::map<std::string, std::string> extras;  // text key to text value; none by default

    class Builder;
};

/// Builds a request one keyword or extra at a time.
class AdRequest::Builder {
  public:
    Builder& AddKeyword(std::string keyword);
    Builder& AddExtra(std::string key, std::string value);
    AdRequest Build() const { return request_; }

  private:
    AdRequest request_;
};

}  // namespace gw::ads
