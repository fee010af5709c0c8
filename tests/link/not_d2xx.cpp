// Defines one function and none of the vendor library's FT_ entry points.
extern "C" int OrkNotTheVendorLibrary() { return 0; }
