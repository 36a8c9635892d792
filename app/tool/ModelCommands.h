#pragma once
// baton-tool commands over car and wheel models:
//   models generate --content DIR --out DIR
//       writes the default low-poly glTF models for every car of the content's
//       car catalogue (<out>/cars/<id>.gltf), the wheel sets "Wheel_0".."Wheel_9"
//       and every car's default wheel set (<out>/wheels/<id>.gltf), and the
//       airplane (<out>/cars/<planeId>.gltf). Same catalogue, same files.
//   models rig --in FILE --out FILE
//       rigs a raw car model (CarRigHelper): wheel colliders and holders placed
//       from the anchor nodes "wAnchorFL"/"wAnchorRL", wheel copies fitted.
//   models collect-wheels --out DIR MODEL... [--start N]
//       copies the first wheel of each rigged model as "Wheel_<n>" (CarWheelsConfigHelper).

namespace CLI {
class App;
}

namespace baton {

void AddModelCommands(CLI::App& app);

}  // namespace baton
