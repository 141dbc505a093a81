/*
 * Builds camera settings from JSON and turns a zoom ratio into a pan factor. LoadFile opens and
 * parses the file, then FromJson walks the document's fields and hands each value to a Reader,
 * which checks its shape and converts it. Fields absent from the document keep the defaults of a
 * fresh object. An unknown field or a bad value ends the load with a CameraDataLoadError naming
 * the source and the field, so no partly filled object is returned.
 */
#include "core/camera/PetShopCameraData.h"

#include <fstream>

namespace Voredude::Cameras {

using nlohmann::json;

// Scales linearly from r at ratio 0 to 1 at ratio 1. With the default widths 1.9 and 40, r is
// 0.0475, so a pan speed of 1 gives 0.000475 at the closest view and 0.01 at the widest.
float PetShopCameraData::GetPanSpeed(float zoomRatio) const {
    float r = _widthMinMax.Max != 0 ? _widthMinMax.Min / _widthMinMax.Max : 1.0f;
    float t = engine::Clamp01(zoomRatio);
    return _panSpeed * (r + t * (1 - r)) / 100;
}

namespace {

struct Reader {
    const std::string& source;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw CameraDataLoadError(source + ": " + field + ": " + problem);
    }
    float Number(const json& value, const std::string& field) const {
        if (!value.is_number()) Fail(field, "expected a number");
        return value.get<float>();
    }
    MinMax Range(const json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(field, "expected [min, max]");
        }
        MinMax range(value[0].get<float>(), value[1].get<float>());
        if (range.Min > range.Max) Fail(field, "min is greater than max");
        return range;
    }
    EaseCurve Curve(const json& value, const std::string& field) const {
        const std::string keysField = field + ".keys";
        // The size check makes a stray field beside "keys" an error instead of letting it be
        // ignored.
        if (!value.is_object() || value.size() != 1 || !value.contains("keys")) {
            Fail(field, "expected {\"keys\": [[time, value, inTangent, outTangent], ...]}");
        }
        const json& keys = value["keys"];
        if (!keys.is_array() || keys.empty()) Fail(keysField, "expected a non-empty array");
        std::vector<EaseCurve::Key> result;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string keyField = keysField + "[" + std::to_string(i) + "]";
            const json& key = keys[i];
            if (!key.is_array() || key.size() < 2 || key.size() > 4) {
                Fail(keyField, "expected [time, value] or [time, value, inTangent, outTangent]");
            }
            // Tangents left out stay 0, so [0.5, 1] becomes a key with flat tangents.
            float c[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < key.size(); ++k) c[k] = Number(key[k], keyField);
            // Strictly rising times keep every segment's span above zero, which
            // EaseCurve::Evaluate divides by.
            if (!result.empty() && c[0] <= result.back().time) Fail(keyField, "times must increase");
            result.push_back({c[0], c[1], c[2], c[3]});
        }
        return EaseCurve(std::move(result));
    }
};

}  // namespace

PetShopCameraData PetShopCameraData::FromJson(const json& document, const std::string& source) {
    Reader r{source};
    if (!document.is_object()) r.Fail("(document)", "expected an object");
    PetShopCameraData data;
    for (auto it = document.begin(); it != document.end(); ++it) {
        const std::string& key = it.key();
        const json& value = it.value();
        if (key == "moveTransitionEase") {
            data._moveTransitionEase = r.Curve(value, key);
        } else if (key == "zoomTransitionEase") {
            data._zoomTransitionEase = r.Curve(value, key);
        } else if (key == "transitionDuration") {
            data._transitionDuration = r.Number(value, key);
            // Zero passes: CameraTransition then reaches its end on the first Advance.
            if (data._transitionDuration < 0) r.Fail(key, "must not be negative");
        } else if (key == "panSpeed") {
            data._panSpeed = r.Number(value, key);
        } else if (key == "xMinMax") {
            data._xMinMax = r.Range(value, key);
        } else if (key == "yMinMax") {
            data._yMinMax = r.Range(value, key);
        } else if (key == "zoomSpeed") {
            data._zoomSpeed = r.Number(value, key);
        } else if (key == "widthMinMax") {
            data._widthMinMax = r.Range(value, key);
            // Range has already ensured min <= max, so checking the minimum covers both bounds.
            if (data._widthMinMax.Min <= 0) r.Fail(key, "widths must be greater than 0");
        } else if (key == "startWidth") {
            data._startWidth = r.Number(value, key);
        } else {
            r.Fail(key, "unknown field");
        }
    }
    return data;
}

PetShopCameraData PetShopCameraData::LoadFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CameraDataLoadError(source + ": cannot open the file");
    json document;
    try {
        document = json::parse(in);
    } catch (const json::parse_error& e) {
        // Rethrown as the loader's own type, so callers catch one exception for open, syntax and
        // field problems.
        throw CameraDataLoadError(source + ": not valid JSON: " + e.what());
    }
    return FromJson(document, source);
}

}  // namespace Voredude::Cameras
