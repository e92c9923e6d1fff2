// A folder tree of models as a parts library holds them: repeated names in
// several folders, one stem in several formats, hidden entries, a file that
// is no model, and links (one back up the tree, one to a folder outside it).
#ifndef VELMOR_TESTS_RENDER_TOOL_MODELTREE_HXX
#define VELMOR_TESTS_RENDER_TOOL_MODELTREE_HXX

#include "ToolRun.hxx"

#include <filesystem>
#include <string>
#include <vector>

/// Lays the tree out below folder/tree (and folder/elsewhere, which a link
/// of the tree names):
///   tree/CrankArm.brep, tree/CrankArm.rle   one stem, two formats
///   tree/Other.step
///   tree/left/part.stl, tree/right/part.stl repeated names
///   tree/right/part.STEP                    a stem shared with another case
///   tree/deep/a/b/c/Other.step              a name repeated deeper down
///   tree/.hidden/x.step, tree/.dot.step     hidden: passed over
///   tree/notes.txt                          no model: passed over
///   tree/left/loop -> ..                    a link loop: entered once
///   tree/linked -> ../elsewhere             a folder outside: followed
///   elsewhere/y.step
void LayOutModelTree(const ScratchFolder& folder);

/// The pictures a run over the whole tree with "-d out" makes (PNG).
std::vector<std::string> ModelTreePictures();

/// The models of the tree a walk finds, in the order it finds them.
std::vector<std::string> ModelTreeInputs();

/// A small ASCII STL file: one triangle.
std::string TinyStl();

/// Every file below root (links not followed), as paths relative to root,
/// sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& root);

#endif
