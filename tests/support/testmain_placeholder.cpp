// Test support library: the service doubles live beside this file.
namespace hk::testsupport { int placeholder = 0; }
