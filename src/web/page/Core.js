// Starts the core's module: the WebAssembly compiled from the page's head while it arrived
// (window.quillfinWasm), which the core's script (quillfin-core.js) only instantiates.
// Resolves with the module, whose named calls are the core's (src/web/Exports.cpp); rejects
// when the WebAssembly did not arrive or is damaged.

export function startCore() {
  // A failure in the instantiation never settles the core script's own promise: it is raced.
  let refused;
  const notInstantiated = new Promise((_, reject) => {
    refused = reject;
  });
  return Promise.race([
    notInstantiated,
    createQuillfinCore({
      instantiateWasm(imports, receive) {
        window.quillfinWasm
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch(refused);
        return {};
      },
      // The runtime's own reasons are for its developers; the user gets ours.
      print: () => {},
      printErr: () => {},
    }),
  ]);
}
