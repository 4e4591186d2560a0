# The two commands a newcomer needs, and the packages; see README.md.
.PHONY: run test package

# Builds the native program and starts it; ARGS are passed on as its command line.
run:
	@scripts/run-kelvane $(ARGS)

# Installs what is missing, builds every preset and runs every test.
test:
	@scripts/run-tests

# Builds the Debian package, the .tar.gz and the Windows zip into build/packages.
package:
	@scripts/make-packages
