#include "platform/json/StrictJson.h"

#include <vector>

namespace gw::json {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events with a stack of open containers. The
// callback form of nlohmann's parser rescans the enclosing container at the end of each
// object, which made a list of n objects cost n * n.
class Builder : public nlohmann::json_sax<Json> {
  public:
    Builder(ParseProblem& problem, size_t maxNesting) : problem_(problem), max_(maxNesting) {}

    Json Take() { return std::move(root_); }

    bool null() override { return Add(Json(nullptr)); }
    bool boolean(bool v) override { return Add(Json(v)); }
    bool number_integer(number_integer_t v) override { return Add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Add(Json(v)); }
    bool string(string_t& v) override { return Add(Json(std::move(v))); }
    bool binary(binary_t& v) override { return Add(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        if (open_.back()->contains(k)) {
            problem_.reason = "the key \"" + k + "\" appears twice in one JSON object";
            return false;
        }
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: <reason>"
        const std::string what = e.what();
        const size_t at = what.find("at line ");
        const size_t colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon != std::string::npos) {
            problem_.position = what.substr(at + 3, colon - at - 3);
            problem_.reason = what.substr(colon + 2);
        } else {
            problem_.position = "byte " + std::to_string(byte);
            problem_.reason = what;
        }
        return false;
    }

  private:
    // Places a finished value in the open container (or as the document) and returns it.
    Json* Place(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& into = *open_.back();
        if (into.is_array()) {
            into.push_back(std::move(value));
            return &into.back();
        }
        return &(into[key_] = std::move(value));
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& container) {
        if (open_.size() >= max_) {
            problem_.reason = "lists and objects nest more than " + std::to_string(max_) + " deep" + Inside();
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    // Names the innermost open object that has an "id" already, for files of objects.
    std::string Inside() const {
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            const Json& o = **it;
            if (!o.is_object()) continue;
            const auto id = o.find("id");
            if (id != o.end() && id->is_string()) return " (inside object \"" + id->get<std::string>() + "\")";
        }
        return {};
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    ParseProblem& problem_;
    size_t max_;
    Json root_;
    std::vector<Json*> open_;  // containers being filled, innermost last
    std::string key_;
};

}  // namespace

std::optional<Json> Parse(std::string_view text, ParseProblem& problem, size_t maxNesting) {
    problem = {};
    Builder builder(problem, maxNesting);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (problem.reason.empty()) problem.reason = "is not valid JSON";
        return std::nullopt;
    }
    return builder.Take();
}

}  // namespace gw::json
