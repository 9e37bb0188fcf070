/*
 * Grows the builder's own request in place; a repeated keyword is kept once, while a repeated
 * extra key takes the newest value.
 */
#include "platform/sdk/ads/AdRequest.h"

namespace gw::ads {

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    request_.keywords.insert(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    request_.extras[std::move(key)] = std::move(value);
    return *this;
}

}  // namespace gw::ads
