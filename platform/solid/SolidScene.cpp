// The one scene and its files, on the program's side of the kernel: an empty
// scene is made, cleared and measured without loading the kernel.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "solid/SolidKernel.h"
#include "support/IoFile.h"

namespace solid {

Scene& Scene::Get() {
    static Scene* scene = new Scene;
    return *scene;
}

void Scene::Clear() { objects_.clear(); }

Object* Scene::Attach(std::unique_ptr<Object> object) {
    if (!object) return nullptr;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

Box3 Scene::GetBounds() const {
    Box3 out;
    for (const auto& o : objects_) {
        const Box3 b = o->GetBounds();
        if (b.empty) continue;
        if (out.empty) {
            out = b;
            continue;
        }
        out.min = {std::min(out.min.x, b.min.x), std::min(out.min.y, b.min.y), std::min(out.min.z, b.min.z)};
        out.max = {std::max(out.max.x, b.max.x), std::max(out.max.y, b.max.y), std::max(out.max.z, b.max.z)};
    }
    return out;
}

bool SaveScene(const std::string& path) {
    const std::string text = WriteSceneText(Scene::Get().Objects());
    if (text.empty()) return false;
    std::error_code error;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // Written as every file of the program: whole or not at all.
    IoFile out;
    const bool written = OpenReplacementOf(path, out) && out.Write(text);
    return CommitReplacementOf(path, out, written);
}

bool OpenScene(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxSceneFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(bytes.size()))) return false;
    std::vector<std::unique_ptr<Object>> objects;
    if (!ReadSceneText(bytes.data(), bytes.size(), objects)) return false;
    Scene& scene = Scene::Get();
    scene.Clear();
    for (auto& o : objects) scene.Attach(std::move(o));
    return true;
}

}  // namespace solid
