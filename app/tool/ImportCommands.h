#pragma once
// baton-tool import: bringing scenery made with outside tools into the game's formats.
//   import materials --model IN.gltf --xml FILE... [--textures DIR] [--shading lit|unlit] --out OUT.gltf
//       merges the model's duplicated materials (Road.001 onto Road) and gives the ones the
//       material descriptions name the game's shading, their textures (image files in DIR,
//       matched by file name without extension) and glossiness; writes the model to OUT.
//       Prints the MaterialParser's "Done" and a summary line.
//   import map --xml FILE [--props DIR] [--out OUT.gltf]
//       reads a placement list, reports the placed objects of type 3 that have no prop (a
//       model DIR/<name>.gltf), one name a line, then "Done"; with --out writes the placed
//       props under "MpRoot" as one model.
// Exit codes: 2 for a description or list that cannot be read (nothing is written), 3 for
// a model that cannot be read, 4 when the output cannot be written.

namespace CLI {
class App;
}

namespace baton {

void AddImportCommands(CLI::App& app);

}  // namespace baton
