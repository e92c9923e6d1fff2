/*
 * Lays out the sample model tree in a scratch folder from two sample files and inline text, and
 * lists what a run over it should read and make; FilesBelow lists what a run actually left.
 */
#include "ModelTree.hxx"

#include <algorithm>

namespace fs = std::filesystem;

std::string TinyStl() {
    return "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
           "endloop\nendfacet\nendsolid t\n";
}

void LayOutModelTree(const ScratchFolder& folder) {
    const fs::path tree = folder.Path() / "tree";
    for (const char* name : {"CrankArm.brep", "CrankArm.rle"}) {
        fs::create_directories(tree);
        // Both names get the same BREP content; fs::copy_file throws if the target already exists,
        // so the folder must be fresh.
        fs::copy_file(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", tree / name);
    }
    for (const char* name : {"Other.step", "right/part.STEP", "deep/a/b/c/Other.step",
                             ".hidden/x.step", ".dot.step"}) {
        fs::create_directories((tree / name).parent_path());
        fs::copy_file(VELMOR_RENDER_SAMPLE, tree / name);
    }
    folder.Write("tree/left/part.stl", TinyStl());
    folder.Write("tree/right/part.stl", TinyStl());
    folder.Write("tree/notes.txt", "not a model\n");
    // Needs tree/left, which the Write above creates; the link resolves relative to its own
    // folder, so it names tree itself.
    fs::create_directory_symlink("..", tree / "left" / "loop");
    fs::create_directories(folder.Path() / "elsewhere");
    fs::copy_file(VELMOR_RENDER_SAMPLE, folder.Path() / "elsewhere" / "y.step");
    fs::create_directory_symlink("../elsewhere", tree / "linked");
}

// Models sharing a stem in one folder keep their extension: right/part.STEP gives part.STEP.png,
// while left/part.stl, alone in its folder, gives part.png.
std::vector<std::string> ModelTreePictures() {
    return {"out/CrankArm.brep.png",    "out/CrankArm.rle.png",  "out/Other.png",
            "out/deep/a/b/c/Other.png", "out/left/part.png",     "out/linked/y.png",
            "out/right/part.STEP.png",  "out/right/part.stl.png"};
}

// In byte order of the path, capitals first, so part.STEP comes before part.stl.
std::vector<std::string> ModelTreeInputs() {
    return {"tree/CrankArm.brep",         "tree/CrankArm.rle",  "tree/Other.step",
            "tree/deep/a/b/c/Other.step", "tree/left/part.stl", "tree/linked/y.step",
            "tree/right/part.STEP",       "tree/right/part.stl"};
}

std::vector<std::string> FilesBelow(const fs::path& root) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file() && !entry->is_symlink()) {
            files.push_back(entry->path().lexically_relative(root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}
