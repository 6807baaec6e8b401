// The one source of the layer link checks (engine/CMakeLists.txt); the layer brings the rest.
