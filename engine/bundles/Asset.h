#pragma once
// What a bundle hands out: loaded assets. Every asset knows its name and the type name its
// bundle manifest gave it; typed access is a dynamic_pointer_cast to the C++ class that the
// asset type's loader made (see AssetTypeRegistry.h).
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Name() const { return name_; }
    const std::string& TypeName() const { return typeName_; }
    const std::string& BundleName() const { return bundleName_; }

private:
    friend class AssetBundle;
    std::string name_;
    std::string typeName_;
    std::string bundleName_;
};

// Type "json": a JSON document of designer data read as it stands.
class JsonAsset : public Asset {
public:
    explicit JsonAsset(nlohmann::json data) : data_(std::move(data)) {}
    const nlohmann::json& Data() const { return data_; }

private:
    nlohmann::json data_;
};

// Type "scene": the description of a scene that the scene's registered builder reads.
class SceneAsset : public Asset {
public:
    explicit SceneAsset(nlohmann::json description) : description_(std::move(description)) {}
    const nlohmann::json& Description() const { return description_; }

private:
    nlohmann::json description_;
};

// Type "template": the description of a scene object to instantiate.
class ObjectTemplateAsset : public Asset {
public:
    explicit ObjectTemplateAsset(nlohmann::json description) : description_(std::move(description)) {}
    const nlohmann::json& Description() const { return description_; }

private:
    nlohmann::json description_;
};

// Types "image" and "sound": a media file inside the bundle; the renderer and the audio
// layer open it by path when they need it.
class MediaAsset : public Asset {
public:
    explicit MediaAsset(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

class ImageAsset : public MediaAsset {
public:
    using MediaAsset::MediaAsset;
};

class SoundAsset : public MediaAsset {
public:
    using MediaAsset::MediaAsset;
};

}  // namespace engine
