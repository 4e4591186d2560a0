# The two commands a newcomer needs; see README.md.
.PHONY: run test

# Builds the native program and starts it; ARGS are passed on as its command line.
run:
	@scripts/run-kelvane $(ARGS)

# Installs what is missing, builds every preset and runs every test.
test:
	@scripts/run-tests
